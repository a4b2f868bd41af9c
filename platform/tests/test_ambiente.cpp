/*
 * Checks the home folder order: a --dir argument wins, then ZORV_HOME, then XDG_DATA_HOME plus
 * "/zorv", which the call also creates. Also checks that an installed file is looked up in the
 * home folder before ZORV_SHARE_DIR, and that the regional separator and date order can be pinned.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Ambiente.h"

using namespace zorv;

TEST(Ambiente, HomeFolderPrecedence) {
    QTemporaryDir t;
    const QString porArg = t.filePath("arg"), porEnv = t.filePath("env"), porXdg = t.filePath("xdg");
    qputenv("ZORV_HOME", porEnv.toUtf8());
    qputenv("XDG_DATA_HOME", porXdg.toUtf8());
    EXPECT_EQ(DiretorioCasa({"ZORV", "--dir", porArg}), porArg);
    EXPECT_EQ(DiretorioCasa({"ZORV"}), porEnv);
    qunsetenv("ZORV_HOME");
    EXPECT_EQ(DiretorioCasa({"ZORV"}), porXdg + "/zorv");
    EXPECT_TRUE(QDir(porXdg + "/zorv").exists());
}

TEST(Ambiente, InstalledFileFoundInHomeFirst) {
    QTemporaryDir casa, share;
    QFile(share.filePath("ZORV.XML")).open(QIODevice::WriteOnly);
    qputenv("ZORV_SHARE_DIR", share.path().toUtf8());
    EXPECT_EQ(LocalizaArquivoInstalado(casa.path(), "ZORV.XML"), share.filePath("ZORV.XML"));
    QFile(casa.filePath("ZORV.XML")).open(QIODevice::WriteOnly);
    EXPECT_EQ(LocalizaArquivoInstalado(casa.path(), "ZORV.XML"), casa.filePath("ZORV.XML"));
    EXPECT_TRUE(LocalizaArquivoInstalado(casa.path(), "NADA.XML").isEmpty());
}

TEST(Ambiente, RegionalPinnedForTests) {
    FixaRegional(".", OrdemData::MDY);
    EXPECT_EQ(SeparadorDecimalRegional(), ".");
    EXPECT_EQ(OrdemDataRegional(), OrdemData::MDY);
    // Pins "," and DMY again before returning, so later tests don't inherit the MDY order set
    // above.
    FixaRegional(",", OrdemData::DMY);
}
