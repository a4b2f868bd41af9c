#include "CaixaMensagem.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "Contexto.h"
#include "DevolveTeclado.h"
#include "Janelas.h"
#include "ServicosShell.h"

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

} // namespace

void DefineRespostaCaixa(RespondeCaixa r) { resposta() = std::move(r); }

int CaixaMensagem(const QString& texto, int estilo, const QString& titulo, QWidget* dono) {
    return CaixaMensagemComDetalhes(texto, QString(), estilo, titulo, dono);
}

int CaixaMensagemComDetalhes(const QString& texto, const QString& detalhes, int estilo, const QString& titulo,
                             QWidget* dono) {
    const QString t = titulo.isEmpty() ? ctx().g_titulo : titulo;
    if (resposta())
        return resposta()(texto, estilo, t);
    if (!dono && ctx().shell)
        dono = ctx().shell->JanelaPrincipal();
    const QList<BotaoCaixa> botoes = BotoesDoEstilo(estilo);
    QMessageBox caixa(IconeDoEstilo(estilo), t, texto, QMessageBox::NoButton, dono);
    // The texts quote what the person typed (a name, a value, a statement): "<b>" among them is
    // shown as typed, never read as markup.
    caixa.setTextFormat(Qt::PlainText);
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

} // namespace zorv
