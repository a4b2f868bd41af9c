/*
 * Tests CaixaMensagem both ways. Through the answer hook set by DefineRespostaCaixa, no box is
 * shown. Otherwise a real QMessageBox opens, and QuandoAbrir answers it. QuandoAbrir must be
 * called before CaixaMensagem: its zero-time timer then fires inside the box's modal loop, after
 * the box is visible. Each case reads what the box showed and returns the button the key chose.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "Contexto.h"

using namespace zorv;

namespace {

// Runs `acao` on the modal box once it is shown.
void QuandoAbrir(std::function<void(QMessageBox*)> acao) {
    // The timer only fires once the modal loop runs events. The first visible QMessageBox among
    // the top-level widgets gets the action; if none is open, the test records a failure.
    QTimer::singleShot(0, [acao] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible()) {
                acao(caixa);
                return;
            }
        ADD_FAILURE() << "nenhuma caixa aberta";
    });
}

} // namespace

TEST(CaixaMensagem, RespostaInjetadaRecebeTextoEstiloETituloPadrao) {
    // The default title ends in a no-break space, and the check below requires it to reach the
    // hook unchanged.
    ctx().g_titulo = QStringLiteral("ZORV") + QChar(160);
    QString texto, titulo;
    int estilo = -1;
    // The hook gets the text, the style and the title, and its return value becomes
    // CaixaMensagem's result.
    DefineRespostaCaixa([&](const QString& t, int e, const QString& ti) {
        texto = t, estilo = e, titulo = ti;
        return int(RESPOSTA_NAO);
    });
    EXPECT_EQ(CaixaMensagem(QStringLiteral("Criar?"), 292), RESPOSTA_NAO);
    EXPECT_EQ(texto, QStringLiteral("Criar?"));
    EXPECT_EQ(estilo, 292);
    EXPECT_EQ(titulo, ctx().g_titulo);
    // An empty function removes the hook, so later tests get the real box again.
    DefineRespostaCaixa({});
}

// Each style is pressed twice, once with Enter for the default button and once with Esc. In the
// table, 36 defaults to Yes and 292 to No. Styles without Cancel (36, 292, 324) answer Esc with
// No, while 0 and 48 answer it with Ok.
TEST(CaixaMensagem, BotoesPadraoEscapeERespostas) {
    struct Caso {
        int estilo;
        int esperadoEnter; // default button
        int esperadoEsc;
        QMessageBox::Icon icone;
    } casos[] = {
        {0, RESPOSTA_OK, RESPOSTA_OK, QMessageBox::NoIcon},
        {36, RESPOSTA_SIM, RESPOSTA_NAO, QMessageBox::Question},
        {292, RESPOSTA_NAO, RESPOSTA_NAO, QMessageBox::Question},
        {35, RESPOSTA_SIM, RESPOSTA_CANCELA, QMessageBox::Question},
        {324, RESPOSTA_NAO, RESPOSTA_NAO, QMessageBox::Information}, // 4: Yes and No, no Cancel
        {17, RESPOSTA_OK, RESPOSTA_CANCELA, QMessageBox::Critical},
        {48, RESPOSTA_OK, RESPOSTA_OK, QMessageBox::Warning},
    };
    for (const Caso& c : casos) {
        // Reset for each style. It is read after CaixaMensagem returns, and by then the queued
        // action has run inside the box.
        QMessageBox::Icon icone{};
        QuandoAbrir([&](QMessageBox* caixa) {
            icone = caixa->icon();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        EXPECT_EQ(CaixaMensagem(QStringLiteral("x"), c.estilo), c.esperadoEnter) << c.estilo;
        EXPECT_EQ(icone, c.icone) << c.estilo;
        QuandoAbrir([](QMessageBox* caixa) { QTest::keyClick(caixa, Qt::Key_Escape); });
        EXPECT_EQ(CaixaMensagem(QStringLiteral("x"), c.estilo), c.esperadoEsc) << c.estilo;
    }
}

// A short message under a long title: the box is at least as wide as its title in bold, with
// room for the title bar's buttons, so the title is never cut.
TEST(CaixaMensagem, CaixaTaoLargaQuantoOTitulo) {
    // A short and a long title. The width is taken inside the box's loop because the box is gone
    // once the call returns.
    for (const QString titulo : {QStringLiteral("Reparação concluída"),
                                 QStringLiteral("Reparação do banco de dados concluída nesta estação")}) {
        int largura = 0;
        QuandoAbrir([&](QMessageBox* caixa) {
            largura = caixa->width();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        // The third argument replaces the default title from the context.
        CaixaMensagem(QStringLiteral("Feito."), 64, titulo);
        QFont fonte = QApplication::font();
        fonte.setBold(true);
        EXPECT_GE(largura, QFontMetrics(fonte).horizontalAdvance(titulo) + 100) << titulo.toStdString();
    }
}
