#include "ErroCapturado.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <exception>
#include <utility>

#include "DBox.h"
#include "GErro.h"
#include "Monotonico.h"
#include "frmMsgErros.h"

namespace zorv {

namespace {

struct ErroNoLugar {
    ErroCapturado erro;
    LugarDoErro lugar;
};

// A place that failed with an error: when it last failed so, or closed that error's window,
// whichever came last.
struct LugarQueFalhou {
    LugarDoErro lugar;
    QString chave;
    qint64 ultimaVez = 0;
};

struct FilaErros {
    QList<ErroNoLugar> pendentes;
    ErroNoLugar naTela;
    bool mostrando = false;
    bool agendada = false;
    AvisoSemResposta semResposta;
    QList<LugarQueFalhou> lugares;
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
        const ErroCapturado& e = f.naTela.erro;
        if (f.semResposta && !DBox::Instancia().ExibeJanela) {
            f.semResposta(e);
        } else {
            DBox& caixa = DBox::Instancia();
            caixa.FunctionName(e.rotina);
            caixa.NumErro(e.numero);
            caixa.Description = e.descricao;
            caixa.Origem = e.origem;
            caixa.Show();
        }
        // The time of silence runs from the close: a failure that brings the window back at
        // once is no news to the person who just closed it.
        const QString chave = ChaveDoErro(e);
        for (LugarQueFalhou& l : f.lugares)
            if (l.lugar == f.naTela.lugar && l.chave == chave) l.ultimaVez = MonotonicoMs();
    }
    f.naTela = ErroNoLugar();
    f.mostrando = false;
}

void AgendaPendentes() {
    FilaErros& f = Fila();
    if (f.agendada || !qApp) return;
    f.agendada = true;
    QMetaObject::invokeMethod(
        qApp, [] { MostraPendentes(); }, Qt::QueuedConnection);
}

// Whether an error of the place with the key waits or is on screen.
bool NaFila(const LugarDoErro& lugar, const QString& chave) {
    const FilaErros& f = Fila();
    if (f.mostrando && f.naTela.lugar == lugar && ChaveDoErro(f.naTela.erro) == chave) return true;
    for (const ErroNoLugar& p : f.pendentes)
        if (p.lugar == lugar && ChaveDoErro(p.erro) == chave) return true;
    return false;
}

// Whether the place failed with the same error a moment ago (it waits, is on screen or was just
// closed); either way that failure is now the last.
bool FalhouHaPouco(const LugarDoErro& lugar, const ErroCapturado& erro) {
    if (!lugar.receptor) return false;
    FilaErros& f = Fila();
    const qint64 agora = MonotonicoMs();
    f.lugares.removeIf([agora](const LugarQueFalhou& l) {
        return !l.lugar.receptor || (agora - l.ultimaVez >= kSilencioDoLugarMs && !NaFila(l.lugar, l.chave));
    });
    const QString chave = ChaveDoErro(erro);
    for (LugarQueFalhou& l : f.lugares)
        if (l.lugar == lugar && l.chave == chave) {
            l.ultimaVez = agora;
            return true;
        }
    f.lugares << LugarQueFalhou{lugar, chave, agora};
    return false;
}

// Queues the error unless an equal one waits or is on screen, or its place failed with it a
// moment ago.
bool Enfileira(const ErroCapturado& e, const LugarDoErro& lugar) {
    if (FalhouHaPouco(lugar, e)) return false;
    FilaErros& f = Fila();
    if (f.mostrando && f.naTela.erro == e) return false;
    for (const ErroNoLugar& p : f.pendentes)
        if (p.erro == e) return false;
    f.pendentes << ErroNoLugar{e, lugar};
    return true;
}

} // namespace

QString ChaveDoErro(const ErroCapturado& erro) {
    QString descricao;
    descricao.reserve(erro.descricao.size());
    bool naCifra = false;
    for (const QChar c : erro.descricao) {
        if (!c.isDigit() || !naCifra) descricao += c.isDigit() ? QChar(u'#') : c;
        naCifra = c.isDigit();
    }
    return QString::number(erro.numero) + u'|' + erro.origem + u'|' + descricao;
}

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

void MostraErroAposEvento(const ErroCapturado& erro, const LugarDoErro& lugar) {
    RegistraErroCapturado(erro);
    if (Enfileira(erro, lugar)) AgendaPendentes();
}

void MostraErroCapturado(const ErroCapturado& erro, const LugarDoErro& lugar) {
    RegistraErroCapturado(erro);
    if (!Enfileira(erro, lugar)) return;
    // Behind a window already on screen, the error waits its turn.
    if (!Fila().mostrando) MostraPendentes();
}

AvisoSemResposta DefineSemRespostaErroCapturado(AvisoSemResposta aviso) {
    return std::exchange(Fila().semResposta, std::move(aviso));
}

} // namespace zorv
