// A dialog closed any way closes its window: its own close button clicked, its window's title-bar
// close button clicked, Esc pressed. Each case opens the dialog as a person does and then looks
// for any document window still standing in the main window.
#include <QMdiSubWindow>

#include "Abridores.h"
#include "Comandos.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "ProgramaTeste.h"
#include "TituloDaJanela.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

enum class ComoFecha { BotaoDoForm, TituloDaJanela, Esc };

class FechamentoDeDialogos : public ProgramaTeste {
protected:
    QList<QMdiSubWindow*> Janelas() const { return janela->AreaMDI()->subWindowList(); }
    QWidget* AbreMenu(const char* entrada) {
        janela->Menu(QString::fromLatin1(entrada))->trigger();
        QApplication::processEvents();
        return janela->FormAtivoWidget();
    }
    void Fecha(QWidget* dialogo, ComoFecha como, const char* botao) {
        QMdiSubWindow* sub = Abridores::SubJanela(dialogo);
        ASSERT_NE(sub, nullptr);
        switch (como) {
        case ComoFecha::BotaoDoForm: {
            auto* b = dialogo->findChild<QWidget*>(QString::fromLatin1(botao));
            ASSERT_NE(b, nullptr) << botao;
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            break;
        }
        case ComoFecha::TituloDaJanela:
            // The pointer comes over the button first, as a hand brings it there.
            QTest::mouseMove(sub, BotaoFecharDaJanela(sub));
            QTest::mouseClick(sub, Qt::LeftButton, {}, BotaoFecharDaJanela(sub));
            break;
        case ComoFecha::Esc:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialogo, Qt::Key_Escape);
            break;
        }
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // The receivables in grid view (the form keeps the view it was closed in), and the print of
    // that grid. The grid holds one receivable: an empty grid opens no print dialog.
    QWidget* ImpressaoDaGrade() {
        if (!temConta_) {
            Sql(QStringLiteral("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Número conta receber\", "
                               "\"Nome do cliente\", \"Valor\") VALUES ('00000001', 'CR-001', 'ANA', 10)"));
            temConta_ = true;
        }
        AbreMenu("Menu_580(0)");
        if (!janela->Acao(CmdBrowse)->isChecked()) Comando(CmdBrowse);
        Comando(CmdImprime);
        return janela->Abre().FormAberto(QStringLiteral("frmImpCons"));
    }
    // The document windows still shown, by title.
    QStringList Mostradas() const {
        QStringList t;
        for (QMdiSubWindow* s : Janelas())
            if (s->isVisible()) t << s->windowTitle() + (s->widget() ? QString() : QStringLiteral(" (empty)"));
        return t;
    }
    bool temConta_ = false;
};
INSTANTIATE_TEST_SUITE_P(SQLite, FechamentoDeDialogos, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(FechamentoDeDialogos, DialogoFechadoNaoDeixaJanela) {
    struct Caso {
        const char* nome;
        std::function<QWidget*()> abre;
        ComoFecha como;
        const char* botao;
    };
    const Caso casos[] = {
        {"Baixa contas a receber, Fecha", [this] { return AbreMenu("Menu_580(1)"); }, ComoFecha::BotaoDoForm, "botCancela"},
        {"Baixa contas a receber, title bar", [this] { return AbreMenu("Menu_580(1)"); }, ComoFecha::TituloDaJanela, ""},
        {"Baixa contas a pagar, Cancela", [this] { return AbreMenu("Menu_580(4)"); }, ComoFecha::BotaoDoForm, "botCancela"},
        {"Baixa contas a pagar, Esc", [this] { return AbreMenu("Menu_580(4)"); }, ComoFecha::Esc, ""},
        {"Grid print, title bar", [this] { return ImpressaoDaGrade(); }, ComoFecha::TituloDaJanela, ""},
        {"Grid print, its close button", [this] { return ImpressaoDaGrade(); }, ComoFecha::BotaoDoForm, "botCancela"},
        {"Grid print, Esc", [this] { return ImpressaoDaGrade(); }, ComoFecha::Esc, ""},
    };
    for (const Caso& c : casos) {
        QWidget* dialogo = c.abre();
        ASSERT_NE(dialogo, nullptr) << c.nome << ' ' << mensagens.join(u' ').toStdString();
        const QString titulo = Abridores::Moldura(dialogo)->windowTitle();
        Fecha(dialogo, c.como, c.botao);
        EXPECT_FALSE(Mostradas().contains(titulo)) << c.nome << ": " << Mostradas().join(u'|').toStdString();
        EXPECT_FALSE(Mostradas().join(u'|').contains(QStringLiteral("(empty)")))
            << c.nome << ": " << Mostradas().join(u'|').toStdString();
        // The next case starts from an empty main window.
        for (QMdiSubWindow* s : Janelas()) s->close();
        QApplication::processEvents();
    }
}

} // namespace
