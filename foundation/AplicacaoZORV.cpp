#include "AplicacaoZORV.h"

#include <QMetaEnum>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include "ErroCapturado.h"

namespace zorv {

namespace {

// Paints under way in this thread (windows paint in the program's own thread only).
thread_local int g_pinturas = 0;

bool EhPintura(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
        return true;
    default:
        return false;
    }
}

// The person's own acts (a key, a click, a shortcut): each one that fails is answered, however
// often the same act fails.
bool AtoDaPessoa(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// What comes by itself (a timer, a paint, a call posted, the keyboard given back when a window
// closes) may fail again as soon as its error window closes: its place is held against it.
LugarDoErro LugarDoEvento(QObject* receptor, const QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (!receptor || AtoDaPessoa(tipo)) return {};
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

AplicacaoZORV::AplicacaoZORV(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoZORV::Pintando() {
    return g_pinturas > 0;
}

bool AplicacaoZORV::notify(QObject* receptor, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    const QPointer<QObject> vivo(receptor);
    try {
        const ContaPintura conta(EhPintura(tipo));
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const ErroCapturado erro = ErroDaExcecao(OndeOcorreu(vivo, tipo));
        const LugarDoErro lugar = LugarDoEvento(vivo, evento);
        if (QThread::currentThread() != thread()) {
            // Windows belong to the program's own thread: the error is shown there.
            QMetaObject::invokeMethod(
                this, [erro] { MostraErroAposEvento(erro); }, Qt::QueuedConnection);
            return true;
        }
        if (!EhPintura(tipo) && !Pintando()) {
            MostraErroCapturado(erro, lugar);
            return true;
        }
        const QString chave =
            erro.rotina + u'|' + QString::number(erro.numero) + u'|' + erro.origem + u'|' + erro.descricao;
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
