#include "JanelasNaTela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "FiltroAplicacao.h"

namespace zorv {

namespace {

// How long after a window appears the window manager may still place it.
constexpr qint64 kAssentamentoMs = 1500;
const char* const kMostradaEm = "zorvMostradaEm";
const char* const kEspera = "zorvEsperaNaTela";
// How long a window keeps still before it is looked at again.
constexpr int kQuietoMs = 150;
// How long after a window appears a window manager busy elsewhere may still frame it.
constexpr qint64 kMolduraMs = 10000;

// A window that will get a frame and has none yet.
bool AindaSemMoldura(const QWidget* janela) {
    return !(janela->windowFlags() & Qt::FramelessWindowHint) &&
           janela->frameGeometry().size() == janela->size();
}

class VigiaTela : public QObject {
public:
    explicit VigiaTela(QObject* dono) : QObject(dono) { relogio_.start(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::Show && tipo != QEvent::Resize && tipo != QEvent::Move) || !objeto->isWidgetType())
            return false;
        auto* janela = static_cast<QWidget*>(objeto);
        if (!janela->isWindow() || !janela->isVisible() || !Vigiada(janela)) return false;
        if (tipo == QEvent::Show) {
            janela->setProperty(kMostradaEm, relogio_.elapsed());
            // Where the program put it, at once.
            QTimer::singleShot(0, janela, [j = QPointer<QWidget>(janela)] { PoeNaTela(j); });
        } else if (tipo == QEvent::Move) {
            const QVariant quando = janela->property(kMostradaEm);
            if (!quando.isValid() || relogio_.elapsed() - quando.toLongLong() > kAssentamentoMs) return false;
        }
        // And where the window manager leaves it: its framing passes through passing positions,
        // so the window is looked at once they have stopped.
        auto* espera = janela->findChild<QTimer*>(QLatin1String(kEspera), Qt::FindDirectChildrenOnly);
        if (!espera) {
            espera = new QTimer(janela);
            espera->setObjectName(QLatin1String(kEspera));
            espera->setSingleShot(true);
            espera->setInterval(kQuietoMs);
            // A window manager busy elsewhere frames a window late, and a frame put round a window
            // left in place comes with no event: until the frame has come, it is looked for again.
            QObject::connect(espera, &QTimer::timeout, janela,
                             [vigia = QPointer<VigiaTela>(this), janela, espera] {
                                 PoeNaTela(janela);
                                 const QVariant quando = janela->property(kMostradaEm);
                                 if (vigia && quando.isValid() && AindaSemMoldura(janela) &&
                                     vigia->relogio_.elapsed() - quando.toLongLong() < kMolduraMs)
                                     espera->start();
                             });
        }
        espera->start();
        return false;
    }

private:
    static bool Vigiada(const QWidget* janela) {
        switch (janela->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            return true;
        }
    }

    QElapsedTimer relogio_;
};

} // namespace

void PoeNaTela(QWidget* janela) {
    if (!janela || !janela->isWindow()) return;
    if (janela->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QScreen* tela = janela->screen();
    if (!tela) return;
    const QRect area = tela->availableGeometry();
    if (area.isEmpty()) return;
    QRect moldura = MolduraDaJanela(janela);
    if (moldura.width() > area.width() || moldura.height() > area.height()) {
        const QSize borda = moldura.size() - janela->size();
        janela->resize((area.size() - borda).boundedTo(janela->size()).expandedTo(janela->minimumSize()));
        moldura = MolduraDaJanela(janela);
    }
    const int x = std::clamp(moldura.x(), area.left(), std::max(area.left(), area.right() + 1 - moldura.width()));
    const int y = std::clamp(moldura.y(), area.top(), std::max(area.top(), area.bottom() + 1 - moldura.height()));
    if (x != moldura.x() || y != moldura.y()) janela->move(x, y);
}

QRect MolduraDaJanela(const QWidget* janela) {
    const QRect moldura = janela->frameGeometry();
    if (janela->isVisible() || !janela->isWindow() || moldura.size() != janela->size()) return moldura;
    const QWindow* nativa = janela->windowHandle();
    return QRect(moldura.topLeft(), janela->size().grownBy(nativa ? nativa->frameMargins() : QMargins()));
}

void MantemJanelasNaTela() {
    InstalaNaAplicacao<VigiaTela>();
}

} // namespace zorv
