#include "core/replacing_file.h"
#include "tests/support/recording_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr QFile::Permissions kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class ReplacingFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir dir;
};

TEST_F(ReplacingFileTest, TouchesTheTargetOnlyOnCommitAndKeepsItsPermissions)
{
    const QString target = writeFile(path("out.bkr"), "old image");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        ReplacingFile abandoned(target);
        abandoned.write("half");
    }
    EXPECT_EQ(contentsOf(target), "old image");
    EXPECT_EQ(files(), QStringList{"out.bkr"});

    ReplacingFile replacing(target);
    replacing.write("new image");
    replacing.commit();
    EXPECT_EQ(contentsOf(target), "new image");
    EXPECT_EQ(files(), QStringList{"out.bkr"});
    EXPECT_EQ(QFile::permissions(target) & kModeBits,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}
