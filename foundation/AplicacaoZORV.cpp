#include "AplicacaoZORV.h"

#include <QMetaEnum>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include "ErroCapturado.h"
#include "MovimentoDaPessoa.h"

namespace zorv {

namespace {

// Paints under way in this thread (windows paint in the program's own thread only).
thread_local int g_pinturas = 0;

// What comes by itself (a timer, a paint, a call that no act of the person posted) may fail again
// as soon as its error window closes: its place is held against the same error.
LugarDoErro LugarDoEvento(QObject* receptor, const QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (!receptor) return {};
    return {receptor, tipo, tipo == QEvent::Timer ? static_cast<const QTimerEvent*>(evento)->timerId() : 0};
}

bool ClasseDoQt(const QString& classe) {
    return classe.size() > 1 && classe.at(0) == u'Q' && classe.at(1).isUpper();
}

// The receiver as the error window names it: its class, and for a class of Qt the nearest
// window or control of the program that holds it (a grid's viewport is told with its grid);
// then the event.
QString OndeOcorreu(QObject* receptor, QEvent::Type tipo) {
    QString nome;
    if (receptor) {
        nome = QString::fromLatin1(receptor->metaObject()->className());
        if (ClasseDoQt(nome))
            for (QObject* o = receptor->parent(); o; o = o->parent())
                if (const QString dono = QString::fromLatin1(o->metaObject()->className());
                    !ClasseDoQt(dono)) {
                    nome += QStringLiteral(" em ") + dono;
                    break;
                }
    }
    const char* evento = QMetaEnum::fromType<QEvent::Type>().valueToKey(tipo);
    return nome + QStringLiteral(" (") + (evento ? QString::fromLatin1(evento) : QString::number(tipo)) +
           u')';
}

struct ContaPintura {
    bool ativa;
    explicit ContaPintura(bool pintura) : ativa(pintura) { g_pinturas += ativa; }
    ~ContaPintura() { g_pinturas -= ativa; }
};

} // namespace

AplicacaoZORV::AplicacaoZORV(int& argc, char** argv) : QApplication(argc, argv) {
    // Before any window takes the keyboard: the person's moves told from windows coming back.
    MovimentoDaPessoa::Instala();
}

bool AplicacaoZORV::Pintando() {
    return g_pinturas > 0;
}

bool AplicacaoZORV::notify(QObject* receptor, QEvent* evento) {
    if (marca_.Marcador(receptor, evento)) return true;
    const QEvent::Type tipo = evento->type();
    const QPointer<QObject> vivo(receptor);
    const MarcaDoAto::Entrega entrega(marca_, tipo);
    try {
        const ContaPintura conta(MarcaDoAto::EhPintura(tipo));
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const ErroCapturado erro = ErroDaExcecao(OndeOcorreu(vivo, tipo));
        // The person's act, and the work it posted, is answered each time it fails.
        const LugarDoErro lugar = entrega.DoAto() ? LugarDoErro{} : LugarDoEvento(vivo, evento);
        if (QThread::currentThread() != thread()) {
            // Windows belong to the program's own thread: the error is shown there.
            QMetaObject::invokeMethod(
                this, [erro] { MostraErroAposEvento(erro); }, Qt::QueuedConnection);
            return true;
        }
        if (!MarcaDoAto::EhPintura(tipo) && !Pintando()) {
            MostraErroCapturado(erro, lugar);
            return true;
        }
        const QString chave = erro.rotina + u'|' + ChaveDoErro(erro);
        if (errosDePintura_.contains(chave)) {
            RegistraErroCapturado(erro);
        } else {
            errosDePintura_.insert(chave);
            MostraErroAposEvento(erro, lugar);
        }
        return true;
    }
}

} // namespace zorv
