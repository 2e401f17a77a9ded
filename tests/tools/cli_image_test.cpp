/*
 * Runs the command-line tool's build and inspect verbs on recordings the fixture writes into a
 * temporary folder. Each test checks the exit status, the exact text on standard output and error,
 * and the image left on disk. Exit status 0 means success, 1 a failed operation and 2 a
 * command-line mistake. A built image is checked three ways: through inspectImage, through
 * inspect's plain report and through its JSON report.
 */
#include "image/image_reader.h"
#include "tests/image/image_fixture.h"
#include "tests/support/cli_run.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

class CliImageTest : public ImageTest
{
protected:
    // Three recordings shared by every test. b.krd holds 1057 bytes, one more than a 1056-byte
    // page. The third lies in lists/, beside the list files that name it.
    CliImageTest()
    {
        QDir(dir.path()).mkdir("lists");
        writeRecording(path("a.krd"), {1000, 2000, 0, 0, QByteArray(1000, '\x01')});
        writeRecording(path("b.krd"), {1057, 7, 0, 2, QByteArray(1057, '\x02')});
        writeRecording(path("lists/звук.krd"), {10, 20, 0, 1, QByteArray(10, '\x03')});
    }

    // Every run uses the fixture folder as its working directory, so relative names in arguments
    // and in expected messages refer to it.
    CliRun run(const QStringList &args) { return runCli(args, dir.path()); }
};

TEST_F(CliImageTest, BuildsFilesAndListNamesInCommandLineOrder)
{
    // The list has a blank first line, leading spaces and CRLF endings, and the build must pass
    // over all of them. Its one entry lands between a.krd and b.krd in the catalogue because files
    // and --list are taken in command-line order.
    writeFile(path("lists/set.pls"), "\r\n  \xE7\xE2\xF3\xEA.krd\r\n");
    const CliRun built =
        run({"build", "--model", "99", "out.bkr", "a.krd", "--list", "lists/set.pls", "b.krd"});
    ASSERT_EQ(built.status, 0) << built.err.toStdString();
    // 9504 is a whole number of 1056-byte pages: nine.
    EXPECT_EQ(built.out, "Готово: out.bkr (записей: 3, байт: 9504)\n");

    const ImageInspection image = inspectImage(path("out.bkr"));
    EXPECT_TRUE(image.consistent());
    EXPECT_EQ(image.catalogue, (QStringList{"a.krd", "звук.krd", "b.krd"}));

    const CliRun plain = run({"inspect", "out.bkr"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(plain.out.contains("  2. звук.krd\n"));
    EXPECT_TRUE(plain.out.endsWith("\nOK\n"));

    const CliRun json = run({"inspect", "out.bkr", "--json"});
    EXPECT_EQ(json.status, 0);
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_TRUE(report["consistent"].toBool());
    // The third directory entry is b.krd. Its 1057 bytes spill one byte into a second page, so its
    // page count is 2.
    EXPECT_EQ(report["directory"].toArray()[2].toObject()["start"].toInt(), 56);
    EXPECT_EQ(report["directory"].toArray()[2].toObject()["pages"].toInt(), 2);
}

TEST_F(CliImageTest, WhatTheWindowWouldWarnAboutFailsTheBuild)
{
    writeFile(path("bad.krd"), "not a recording");
    writeFile(path("lists/missing.pls"), "\xE7\xE2\xF3\xEA.krd\r\nnothere.krd\r\n");
    QStringList tooMany{"build", "out.bkr"};
    // Thirty-three copies of one recording are more than a build without --model accepts. The same
    // arguments with --model 99 at the end succeed.
    for (int i = 0; i < 33; ++i)
        tooMany << "a.krd";
    struct Case {
        QStringList args;
        QString error;
    };
    for (const Case &c :
         {Case{{"build", "out.bkr", "a.krd", "nothere.krd"}, "Файл nothere.krd не найден\n"},
          Case{{"build", "out.bkr", "bad.krd"}, "Файл bad.krd - неверный формат\n"},
          Case{{"build", "out.bkr", "--list", "lists/missing.pls"},
               "Файл " + path("lists/nothere.krd") + " не найден\n"},
          Case{tooMany, "Превышено допустимое количество голосов\n"}}) {
        const CliRun result = run(c.args);
        EXPECT_EQ(result.status, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.err.toStdString(), c.error.toStdString());
        // A refused build must leave no output file. The check runs after each case, so a leftover
        // from one case cannot be hidden by another.
        EXPECT_FALSE(QFile::exists(path("out.bkr")));
    }
    tooMany.insert(1, "--model");
    tooMany.insert(2, "99");
    EXPECT_EQ(run(tooMany).status, 0);
}

TEST_F(CliImageTest, BadCommandLinesAreUsageErrors)
{
    for (const QStringList &args :
         {QStringList{"build"}, QStringList{"build", "out.bkr"},
          QStringList{"build", "--model", "50", "out.bkr", "a.krd"}, QStringList{"build", "--list"},
          QStringList{"build", "--fast", "out.bkr"}, QStringList{"inspect"},
          QStringList{"inspect", "a.bkr", "b.bkr"}}) {
        const CliRun result = run(args);
        EXPECT_EQ(result.status, 2) << args.join(' ').toStdString();
        // args[0] is always build or inspect, so the usage text must name the verb that was given.
        EXPECT_TRUE(result.err.contains("Использование: soundloader-cli " + args[0]));
    }
    EXPECT_FALSE(QFile::exists(path("out.bkr")));
}

TEST_F(CliImageTest, BuildRefusesToWriteOverARecordingOrItsOwnInput)
{
    writeFile(path("lists/set.pls"), "\xE7\xE2\xF3\xEA.krd\r\n");
    const QByteArray a = contentsOf(path("a.krd"));
    const QByteArray sound = contentsOf(path("lists/звук.krd"));
    const QByteArray list = contentsOf(path("lists/set.pls"));
    // The first word after build is the output. Each case names as output either a recording or a
    // file the build reads, directly or through the list, and must end with status 1.
    const struct {
        QStringList args;
        QString error;
    } cases[] = {
        {{"build", "a.krd", "b.krd"},
         "a.krd - файл записи: образ не может его заменить (первым указывается файл образа)\n"},
        {{"build", "lists/set.pls", "--list", "lists/set.pls"},
         "Образ не может заменить файл, из которого он строится: lists/set.pls\n"},
        {{"build", "lists/звук.krd", "a.krd", "--list", "lists/set.pls"},
         "Образ не может заменить файл, из которого он строится: lists/звук.krd\n"},
    };
    for (const auto &c : cases) {
        const CliRun result = run(c.args);
        EXPECT_EQ(result.status, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.err.toStdString(), c.error.toStdString());
    }
    // Each file named as output must keep exactly the bytes it had before the refused builds.
    EXPECT_EQ(contentsOf(path("a.krd")), a);
    EXPECT_EQ(contentsOf(path("lists/звук.krd")), sound);
    EXPECT_EQ(contentsOf(path("lists/set.pls")), list);
}

TEST_F(CliImageTest, InspectTellsARecordingFromAnImage)
{
    const CliRun result = run({"inspect", "a.krd"});
    EXPECT_EQ(result.status, 1);
    // A recording given to inspect is named as one, with a pointer to the info verb, and nothing
    // is written to standard output.
    EXPECT_EQ(result.err, "a.krd - файл записи, а не образ (о записи: soundloader-cli info)\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(CliImageTest, InspectNamesTheFirstFault)
{
    ASSERT_EQ(run({"build", "out.bkr", "a.krd"}).status, 0);
    QByteArray image = contentsOf(path("out.bkr"));
    // One byte of a freshly built image is changed at index 5280. Inspect must then name offset
    // 5279 in both the plain report and the JSON fault object, and exit with 1.
    image[5280] = 0x02;
    writeFile(path("out.bkr"), image);

    const CliRun plain = run({"inspect", "out.bkr"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(plain.out.contains(
        "\nНесоответствие по смещению 5279 (0x149f): контрольная сумма не сходится"))
        << plain.out.toStdString();

    // --json is placed before the file name here, after it in the first test, so either order is
    // accepted.
    const CliRun json = run({"inspect", "--json", "out.bkr"});
    EXPECT_EQ(json.status, 1);
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(report["consistent"].toBool());
    EXPECT_EQ(report["fault"].toObject()["offset"].toInt(), 5279);

    // An unopenable file is an operation failure with status 1, not a usage mistake.
    const CliRun missing = run({"inspect", "none.bkr"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.startsWith("Не удалось открыть файл none.bkr"));
}
