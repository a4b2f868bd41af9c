#include "ErroCapturado.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <exception>

#include "DBox.h"
#include "GErro.h"
#include "frmMsgErros.h"

namespace zorv {

namespace {

struct FilaErros {
    QList<ErroCapturado> pendentes;
    ErroCapturado naTela;
    bool mostrando = false;
    bool agendada = false;
    std::function<void(const ErroCapturado&)> semResposta;
};

FilaErros& Fila() {
    static FilaErros fila;
    return fila;
}

// The error window another routine has open, if any.
frmMsgErros* JanelaDeErroAberta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<frmMsgErros*>(w); j && j->isVisible()) return j;
    return nullptr;
}

void AgendaPendentes();

void MostraPendentes() {
    FilaErros& f = Fila();
    f.agendada = false;
    if (f.mostrando || f.pendentes.isEmpty()) return;
    // DBox holds one report at a time: a window of another routine is left to finish first.
    if (frmMsgErros* aberta = JanelaDeErroAberta()) {
        QObject::connect(
            aberta, &QDialog::finished, qApp, [] { AgendaPendentes(); }, Qt::SingleShotConnection);
        return;
    }
    f.mostrando = true;
    while (!f.pendentes.isEmpty()) {
        f.naTela = f.pendentes.takeFirst();
        if (f.semResposta && !DBox::Instancia().ExibeJanela) {
            f.semResposta(f.naTela);
            continue;
        }
        DBox& caixa = DBox::Instancia();
        caixa.FunctionName(f.naTela.rotina);
        caixa.NumErro(f.naTela.numero);
        caixa.Description = f.naTela.descricao;
        caixa.Origem = f.naTela.origem;
        caixa.Show();
    }
    f.naTela = ErroCapturado();
    f.mostrando = false;
}

void AgendaPendentes() {
    FilaErros& f = Fila();
    if (f.agendada || !qApp) return;
    f.agendada = true;
    QMetaObject::invokeMethod(
        qApp, [] { MostraPendentes(); }, Qt::QueuedConnection);
}

// Queues the error unless an equal one waits or is on screen.
bool Enfileira(const ErroCapturado& e) {
    FilaErros& f = Fila();
    if (f.pendentes.contains(e) || (f.mostrando && f.naTela == e)) return false;
    f.pendentes << e;
    return true;
}

} // namespace

ErroCapturado ErroDaExcecao(const QString& rotina) {
    ErroCapturado e;
    e.rotina = rotina;
    try {
        throw;
    } catch (const GErro& g) {
        e.numero = g.Numero();
        e.descricao = g.Descricao();
        e.origem = g.Origem();
    } catch (const std::exception& x) {
        e.descricao = QString::fromLocal8Bit(x.what());
    } catch (...) {
    }
    return e;
}

void RegistraErroCapturado(const ErroCapturado& e) {
    qWarning("%s (%ld) em %s: %s", qUtf8Printable(e.origem), e.numero, qUtf8Printable(e.rotina),
             qUtf8Printable(e.descricao));
}

void MostraErroAposEvento(const ErroCapturado& erro) {
    RegistraErroCapturado(erro);
    if (Enfileira(erro)) AgendaPendentes();
}

void MostraErroCapturado(const ErroCapturado& erro) {
    RegistraErroCapturado(erro);
    if (!Enfileira(erro)) return;
    // Behind a window already on screen, the error waits its turn.
    if (!Fila().mostrando) MostraPendentes();
}

void DefineSemRespostaErroCapturado(std::function<void(const ErroCapturado&)> aviso) {
    Fila().semResposta = std::move(aviso);
}

} // namespace zorv
