// F1 in the main window asks the desktop to open the help guide: on a real X display, with a
// stand-in `xdg-open` first on PATH that writes down what it was asked to open. A guide found
// nowhere is said, naming the folders looked in, and nothing is opened; a guide no browser
// opened is said with its place.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Arquivos.h"
#include "Contexto.h"
#include "EsperaTeste.h"
#include "PrincipalTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Ajuda : public Principal {
protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid());
        registro = bin.filePath(QStringLiteral("aberto.txt"));
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(registro).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        caminho = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + caminho);
        Principal::SetUp();
        // A failed hand-over's own notice is kept with the boxes, never left waiting for a click.
        atual_ = this;
        DefineAvisoAbertura([](const QString& mensagem, const QString&) { atual_->caixas << mensagem; });
        ctx().g_dir_app = casa.Dir();
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
    }
    void TearDown() override {
        DefineAvisoAbertura(nullptr);
        atual_ = nullptr;
        Principal::TearDown();
        qputenv("PATH", caminho);
    }
    // What the stand-in was asked to open, once it has run.
    QString Aberto() {
        if (!QTest::qWaitFor([this] { return QFile::exists(registro); }, 5000)) return {};
        QFile f(registro);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    QTemporaryDir bin;
    QString registro;
    QByteArray caminho;
    static inline Ajuda* atual_ = nullptr;
};

TEST_F(Ajuda, F1AbreOGuiaNoNavegador) {
    const QString guia = QDir(qEnvironmentVariable("ZORV_SHARE_DIR")).filePath(QStringLiteral("Help/ZORV.html"));
    ASSERT_TRUE(QFile::exists(guia)) << guia.toStdString();
    ASSERT_TRUE(Menu("Menu_Conteudo")->isEnabled());
    QTest::keyClick(janela.get(), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(Aberto(), QUrl::fromLocalFile(QFileInfo(guia).absoluteFilePath()).toString());
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
}

// With no browser the desktop's opener gives up (xdg-open ends with 3): the guide's place is said.
TEST_F(Ajuda, SemNavegadorDizOndeEstaOGuia) {
    const QString guia =
        QDir(qEnvironmentVariable("ZORV_SHARE_DIR")).filePath(QStringLiteral("Help/ZORV.html"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("exit 3\n");
    script.close();
    QTest::keyClick(janela.get(), Qt::Key_F1);
    ASSERT_TRUE(Ate([this] { return !caixas.isEmpty(); }, 10000)) << "F1 said nothing";
    EXPECT_FALSE(Aberto().isEmpty()) << "the opener was asked";
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains(QDir::toNativeSeparators(QFileInfo(guia).absoluteFilePath())))
        << caixas[0].toStdString();
}

TEST_F(Ajuda, GuiaAusenteDizOndeFoiProcurado) {
    QTemporaryDir vazia;
    const QByteArray share = qgetenv("ZORV_SHARE_DIR");
    qputenv("ZORV_SHARE_DIR", QFile::encodeName(vazia.path()));
    QTest::keyClick(janela.get(), Qt::Key_F1);
    QApplication::processEvents();
    qputenv("ZORV_SHARE_DIR", share);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains(QStringLiteral("ZORV.html")));
    for (const QString& pasta : {casa.Dir(), vazia.path()})
        EXPECT_TRUE(caixas[0].contains(QDir(pasta).filePath(QStringLiteral("Help")))) << caixas[0].toStdString();
    EXPECT_FALSE(QFile::exists(registro));
}

} // namespace
