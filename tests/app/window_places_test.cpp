// The window grown beyond its stored layout, and what it remembers between
// runs: its place and size, and the folder of each file dialog.
#include "app/port_selector.h"
#include "table/recording_grid.h"
#include "tests/app/table_window_fixture.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using WindowPlacesTest = TableWindowTest;

TEST_F(WindowPlacesTest, TheWindowGrowsAndTheTableTakesTheRoom)
{
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    window->show();
    const QRect storedButton = window->B_rec->geometry();
    const QRect storedBar = window->progressb1->geometry();
    const int storedFileNames = window->sgrid->columnWidth(ColFileName);

    window->resize(TFmain::kClientWidth + 300, TFmain::kClientHeight + 200);
    EXPECT_EQ(window->sgrid->size(), QSize(550 + 300, 596 + 200));
    EXPECT_GE(window->sgrid->columnWidth(ColFileName), storedFileNames + 300);
    EXPECT_EQ(window->B_rec->geometry(), storedButton.translated(300, 200));
    EXPECT_EQ(window->Connection->geometry().bottomRight(), QPoint(672 + 300, 675 + 200));
    EXPECT_EQ(window->progressb1->geometry(), storedBar.translated(0, 200).adjusted(0, 0, 300, 0));
    EXPECT_EQ(window->ComSelect->pos(), QPoint(568 + 300, 82)); // the top of the column stays

    window->resize(TFmain::kClientWidth, TFmain::kClientHeight);
    EXPECT_EQ(window->sgrid->size(), QSize(550, 596));
    EXPECT_EQ(window->B_rec->geometry(), storedButton);
    EXPECT_EQ(window->sgrid->columnWidth(ColFileName), storedFileNames);
}

TEST_F(WindowPlacesTest, EachDialogOpensWhereTheUserLastWasWithItAlsoAfterARestart)
{
    QDir(dir.path()).mkdir("lists");
    const QString list = path("lists/list.txt");
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    prompts.choices = {{recording("a.krd")}, {list}, {}, {}};
    window->B_addClick();
    window->GetListBtnClick();
    window->B_addClick();
    window->GetListBtnClick();
    ASSERT_EQ(prompts.dialogs.size(), 4u);
    EXPECT_EQ(prompts.dialogs[0].folder, QDir::homePath());
    EXPECT_EQ(prompts.dialogs[2].folder, QDir::cleanPath(dir.path()));
    EXPECT_EQ(prompts.dialogs[3].folder, QDir::cleanPath(dir.filePath("lists")));

    window->resize(800, 700);
    window->move(40, 30);
    window->close();
    window = std::make_unique<TFmain>(&prompts);
    EXPECT_EQ(window->size(), QSize(800, 700));
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    window->B_addClick();
    EXPECT_EQ(prompts.dialogs.back().folder, QDir::cleanPath(dir.path()));

    // A folder gone since is forgotten: the dialog opens where it says.
    ASSERT_TRUE(QDir(dir.filePath("lists")).removeRecursively());
    window->GetListBtnClick();
    EXPECT_EQ(prompts.dialogs.back().folder, "");
}

// The add dialog opens with the filter last chosen in it, also after a
// restart; a dialog cancelled leaves the choice as it was.
TEST_F(WindowPlacesTest, TheAddDialogOpensWithTheFilterLastChosen)
{
    const QStringList filters = window->OD.filter.split(";;");
    ASSERT_EQ(filters.size(), 3);
    prompts.choices = {{recording("a.krd")}, {}, {recording("b.krd")}};
    prompts.filters = {filters[2]};
    window->B_addClick();
    window->B_addClick();
    window->B_addClick();
    ASSERT_EQ(prompts.dialogs.size(), 3u);
    EXPECT_EQ(prompts.dialogs[0].selectedFilter, "");
    EXPECT_EQ(prompts.dialogs[1].selectedFilter, filters[2]);
    EXPECT_EQ(prompts.dialogs[2].selectedFilter, filters[2]);

    window->close();
    window = std::make_unique<TFmain>(&prompts);
    window->B_addClick();
    EXPECT_EQ(prompts.dialogs.back().selectedFilter, filters[2]);
    // The list dialog keeps its own.
    window->GetListBtnClick();
    EXPECT_EQ(prompts.dialogs.back().selectedFilter, "");
}
