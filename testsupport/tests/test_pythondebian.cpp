/*
 * Checks that PythonDoDebian and PythonImporta pass over a python3 placed first on PATH. The
 * fixture writes a shell script named python3 into a temporary folder; the script prints "falso"
 * and exits with 3. It puts that folder at the front of PATH, and TearDown puts the old PATH back
 * after each test.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PythonDebian.h"

using namespace zorv;

namespace {

// Another python3 first on PATH, as a private installation would put it.
class OutroPythonNoPath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        falso = pasta.filePath(QStringLiteral("python3"));
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho falso\nexit 3\n");
        f.close();
        // Without the owner's execute bit, findExecutable would not report the script, and the
        // first test's precondition would fail.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        pathAntigo = qgetenv("PATH");
        // Prepending the folder makes the script the first python3 a PATH search finds.
        qputenv("PATH", QFile::encodeName(pasta.path()) + ':' + pathAntigo);
    }
    void TearDown() override { qputenv("PATH", pathAntigo); }

    QTemporaryDir pasta;
    QString falso;
    QByteArray pathAntigo;
};

TEST_F(OutroPythonNoPath, DaOInterpretadorDoDebian) {
    // Precondition: a plain PATH lookup really does reach the fake interpreter.
    ASSERT_EQ(QStandardPaths::findExecutable(QStringLiteral("python3")), falso);

    const QString python = teste::PythonDoDebian();
    ASSERT_FALSE(python.isEmpty());
    EXPECT_NE(python, falso);
    QProcess dpkg;
    // dpkg -S prints the package that installed the file, as "package: path".
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-S"), python});
    ASSERT_TRUE(dpkg.waitForFinished());
    EXPECT_TRUE(dpkg.readAllStandardOutput().startsWith("python3-minimal:")) << python.toStdString();

    QProcess p;
    // An interpreter of the distribution reports /usr as its prefix; the script would print
    // "falso".
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.prefix)")});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("/usr"));
}

TEST_F(OutroPythonNoPath, ModuloQueNaoImportaFalhaComAMensagem) {
    EXPECT_TRUE(teste::PythonImporta(QStringLiteral("json")));
    // The failure message must carry the interpreter's path, the module name and Python's own
    // error type.
    const ::testing::AssertionResult r = teste::PythonImporta(QStringLiteral("modulo_que_nao_existe"));
    ASSERT_FALSE(r);
    const std::string mensagem = r.message();
    EXPECT_NE(mensagem.find(teste::PythonDoDebian().toStdString()), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("cannot import modulo_que_nao_existe"), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("ModuleNotFoundError"), std::string::npos) << mensagem;
}

} // namespace
