#include "CaixaMensagem.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "Contexto.h"
#include "DevolveTeclado.h"
#include "Janelas.h"
#include "ServicosShell.h"
#include "TextoQuebravel.h"

namespace zorv {

namespace {

RespondeCaixa& resposta() {
    static RespondeCaixa r;
    return r;
}

struct BotaoCaixa {
    QMessageBox::StandardButton botao;
    int resposta;
};

QList<BotaoCaixa> BotoesDoEstilo(int estilo) {
    switch (estilo & 0x0F) {
    case CAIXA_OK_CANCELA:
        return {{QMessageBox::Ok, RESPOSTA_OK}, {QMessageBox::Cancel, RESPOSTA_CANCELA}};
    case CAIXA_ABORTA_REPETE_IGNORA:
        return {{QMessageBox::Abort, RESPOSTA_ABORTA},
                {QMessageBox::Retry, RESPOSTA_REPETE},
                {QMessageBox::Ignore, RESPOSTA_IGNORA}};
    case CAIXA_SIM_NAO_CANCELA:
        return {{QMessageBox::Yes, RESPOSTA_SIM},
                {QMessageBox::No, RESPOSTA_NAO},
                {QMessageBox::Cancel, RESPOSTA_CANCELA}};
    case CAIXA_SIM_NAO:
        return {{QMessageBox::Yes, RESPOSTA_SIM}, {QMessageBox::No, RESPOSTA_NAO}};
    case CAIXA_REPETE_CANCELA:
        return {{QMessageBox::Retry, RESPOSTA_REPETE}, {QMessageBox::Cancel, RESPOSTA_CANCELA}};
    default:
        return {{QMessageBox::Ok, RESPOSTA_OK}};
    }
}

QMessageBox::Icon IconeDoEstilo(int estilo) {
    switch (estilo & 0x70) {
    case CAIXA_PARE:
        return QMessageBox::Critical;
    case CAIXA_PERGUNTA:
        return QMessageBox::Question;
    case CAIXA_EXCLAMACAO:
        return QMessageBox::Warning;
    case CAIXA_INFORMACAO:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A run of the text wider than this has no place to break (a long file name, a deep path): it is
// broken where the line is full. Narrower than the text's width in any box Qt makes.
constexpr int kTrechoQuebravel = 300;
// What the box puts beside its text: the icon, the margins and the spacing.
constexpr int kAoLadoDoTexto = 120;
// How much wider each try of a long text grows.
constexpr int kPassoDaLargura = 40;

// The height of the text's lines as the box's label wraps them at that width.
qreal AlturaDasLinhas(const QLabel& rotulo, int largura) {
    qreal altura = 0;
    for (const LinhaDoRotulo& linha : LinhasDoRotulo(rotulo.text(), rotulo.font(), largura)) altura += linha.altura;
    return altura;
}

// The text whole in the box, however long its runs: they are made breakable, and the text is
// given the width that keeps it within half the screen's height. Qt's box wraps its text only
// when it would be wider than half the screen (500 px at most), and grows no wider than the
// screen up to 1024 px, than the screen less 480 px (1000 at most) past it: the width asked lies
// between the two, so the text wraps and stands inside the box.
void TextoInteiro(QMessageBox& caixa, const QString& texto) {
    auto* rotulo = caixa.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!rotulo || !PoeTextoQuebravel(*rotulo, texto, kTrechoQuebravel)) return;
    const QScreen* tela = caixa.parentWidget() ? caixa.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QSize area = tela->availableGeometry().size();
    const int maior = (area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000)) - kAoLadoDoTexto;
    int largura = std::min(area.width() / 2, 500);
    while (largura < maior && AlturaDasLinhas(*rotulo, largura) > area.height() / 2)
        largura = std::min(maior, largura + kPassoDaLargura);
    rotulo->setMinimumWidth(largura);
}

// The box shown and run until the person answers.
int CaixaNaTela(const QString& texto, const QString& detalhes, int estilo, const QString& titulo, QWidget* dono);

} // namespace

void DefineRespostaCaixa(RespondeCaixa r) { resposta() = std::move(r); }

int CaixaMensagem(const QString& texto, int estilo, const QString& titulo, QWidget* dono) {
    return CaixaMensagemComDetalhes(texto, QString(), estilo, titulo, dono);
}

int CaixaMensagemComDetalhes(const QString& texto, const QString& detalhes, int estilo, const QString& titulo,
                             QWidget* dono) {
    if (resposta())
        return resposta()(texto, estilo, titulo.isEmpty() ? ctx().g_titulo : titulo);
    return CaixaNaTela(texto, detalhes, estilo, titulo, dono);
}

int CaixaMensagemDoDialogo(const QString& texto, int estilo, const QString& titulo, QWidget* dono) {
    return CaixaNaTela(texto, QString(), estilo, titulo, dono);
}

namespace {

int CaixaNaTela(const QString& texto, const QString& detalhes, int estilo, const QString& titulo, QWidget* dono) {
    const QString t = titulo.isEmpty() ? ctx().g_titulo : titulo;
    if (!dono && ctx().shell)
        dono = ctx().shell->JanelaPrincipal();
    const QList<BotaoCaixa> botoes = BotoesDoEstilo(estilo);
    QMessageBox caixa(IconeDoEstilo(estilo), t, texto, QMessageBox::NoButton, dono);
    // The texts quote what the person typed (a name, a value, a statement): "<b>" among them is
    // shown as typed, never read as markup.
    caixa.setTextFormat(Qt::PlainText);
    TextoInteiro(caixa, texto);
    for (const BotaoCaixa& b : botoes)
        caixa.addButton(b.botao);
    int padrao = (estilo & CAIXA_TERCEIRO_PADRAO) ? 2 : (estilo & CAIXA_SEGUNDO_PADRAO) ? 1 : 0;
    if (padrao >= botoes.size())
        padrao = 0;
    caixa.setDefaultButton(botoes[padrao].botao);
    // Esc answers Cancel where the box has one, else the last button (OK alone, or No).
    QMessageBox::StandardButton escape = botoes.last().botao;
    for (const BotaoCaixa& b : botoes)
        if (b.botao == QMessageBox::Cancel)
            escape = b.botao;
    caixa.setEscapeButton(escape);
    if (!detalhes.isEmpty()) caixa.setDetailedText(detalhes);
    // The window's title bar is drawn around the box: a short message must not cut its title.
    AlargaAoTitulo(caixa);
    DevolveTecladoAposDialogos();
    caixa.exec();
    QAbstractButton* clicado = caixa.clickedButton();
    const auto escolhido = clicado ? caixa.standardButton(clicado) : escape;
    for (const BotaoCaixa& b : botoes)
        if (b.botao == escolhido)
            return b.resposta;
    return botoes.last().resposta;
}

} // namespace

} // namespace zorv
