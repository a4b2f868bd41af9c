#pragma once
// Checks of a laid-out form as a person sees it: every visible field has a visible label on
// its row (or just above it), every visible control lies inside the form and inside what holds
// it, and every shown grid column is at least as wide as its title; every caption (a label's, a
// check box's, an option's) fits its control and lies clear of the other controls and of the
// side logo, a frame's controls stand inside it below its title and no other control lies on
// it, a button's picture leaves its caption free, the grid columns a window must show are shown,
// and a window lies on the screen, also as it opens. Each answers what fails, empty when all is
// well.
// Header-only: a test that includes it links the grid's and the controls' libraries.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include "GBotao.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GListV.h"
#include "GListVCabecalho.h"
#include "GListVLista.h"
#include "Twips.h"

namespace zorv::teste {

inline QRect NaJanela(const QWidget* w, const QWidget* form) {
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

// Fields (line and memo editors named txtCp(n)) without a label left of them on their row, or
// above them within two rows.
inline QStringList CamposSemRotulo(const QWidget* form) {
    QList<QRect> rotulos;
    for (const QLabel* l : form->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().trimmed().isEmpty()) rotulos << NaJanela(l, form);
    QStringList falta;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(QStringLiteral("txtCp(")) || !w->isVisible()) continue;
        if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QPlainTextEdit*>(w)) continue;
        const QRect c = NaJanela(w, form);
        bool achou = false;
        for (const QRect& r : rotulos) {
            const bool naLinha = r.right() <= c.left() + 2 && r.center().y() >= c.top() && r.center().y() <= c.bottom();
            const bool acima = r.bottom() <= c.top() + 2 && c.top() - r.bottom() < 2 * r.height() + 8 &&
                               r.left() < c.right() && r.right() > c.left() - 40;
            if (naLinha || acima) achou = true;
        }
        if (!achou) falta << w->objectName();
    }
    return falta;
}

// Visible controls that reach outside the form (cut by its window).
inline QStringList ControlesForaDoForm(const QWidget* form) {
    QStringList fora;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->isWindow()) continue;
        if (!form->rect().contains(NaJanela(w, form))) fora << w->objectName();
    }
    return fora;
}

// Shown columns narrower than their title in the header's font, with the room the header takes
// beside it: its separators and margins (7 pixels) and, once the column is sorted, the sort mark
// with its number (12 pixels).
inline QStringList ColunasCortadas(GListV& grade) {
    QStringList cortadas;
    GListVLista* lista = grade.Lista();
    if (!lista) return cortadas;
    for (int i = 1; i <= grade.Columns().Count(); ++i) {
        const GColumn* c = grade.Columns().Item(i);
        if (!c || c->Hidden() || c->Title().isEmpty()) continue;
        const int titulo = QFontMetrics(lista->Cabecalho()->font()).horizontalAdvance(c->Title());
        if (grade.ColumnWidth(i) < (titulo + 7 + 12) * TwipsPorPixelX()) cortadas << c->Title();
    }
    return cortadas;
}

// A widget inside a scrolled area (a cell editor, a scrolled page, a grid's filter box beyond
// its visible columns) may lie outside its window: it is scrolled, not cut.
inline bool NaRolagem(const QWidget* w, const QWidget* janela) {
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const GListV*>(p)) return true;
    return false;
}

inline QString NomeDe(const QWidget* w) {
    QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) nome += QStringLiteral(" \"") + l->text() + u'"';
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        nome += QStringLiteral(" \"") + b->text() + u'"';
    if (const auto* g = qobject_cast<const GBotao*>(w); g && !g->Caption().isEmpty()) nome += QStringLiteral(" \"") + g->Caption() + u'"';
    return nome;
}

// The text a caption shows, without its access-key mark.
inline QString TextoVisivel(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t;
}

// The rectangle a label draws its text in, in its own coordinates; empty when it shows no text.
inline QRect RetanguloDoTexto(const QLabel* l) {
    if (l->text().trimmed().isEmpty()) return {};
    const QRect dentro = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    QSize texto = l->sizeHint() - QSize(l->width() - dentro.width(), l->height() - dentro.height());
    if (l->wordWrap()) texto = QSize(dentro.width(), l->heightForWidth(l->width()) - (l->height() - dentro.height()));
    texto = texto.boundedTo(dentro.size()).expandedTo(QSize(1, 1));
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), texto, dentro);
}

// Captions that do not fit their control: a label's text, a check box's or option's text with
// its mark, a button's text with its picture.
inline QStringList LegendasCortadas(const QWidget* janela) {
    QStringList cortadas;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || NaRolagem(w, janela)) continue;
        QSize precisa;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->text().trimmed().isEmpty()) continue;
            precisa = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
            precisa.setHeight(std::min(precisa.height(), l->fontMetrics().height()));
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            if (static_cast<const QAbstractButton*>(w)->text().isEmpty()) continue;
            precisa = QSize(w->sizeHint().width(), w->fontMetrics().height());
        } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            if (b->text().isEmpty()) continue;
            const int figura = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            precisa = QSize(b->fontMetrics().horizontalAdvance(TextoVisivel(b->text())) + figura + 6,
                            b->fontMetrics().height());
        } else {
            continue;
        }
        if (precisa.width() > w->width() + 1 || precisa.height() > w->height() + 1)
            cortadas << NomeDe(w) + QStringLiteral(" needs %1x%2, has %3x%4")
                                        .arg(precisa.width())
                                        .arg(precisa.height())
                                        .arg(w->width())
                                        .arg(w->height());
    }
    return cortadas;
}

// What a caption must stay clear of: the controls a person reads or uses, and the side logo.
inline bool EhControle(const QWidget* w) {
    if (w->objectName() == QLatin1String("picLogotipo")) return true;
    if (const auto* l = qobject_cast<const QLabel*>(w)) return !l->text().trimmed().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const GBotao*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           w->inherits("QComboBox") || w->inherits("QAbstractSpinBox") || w->inherits("GListV");
}

// What a check box or option draws, its mark and its text, in its own coordinates; empty for
// other buttons.
inline QRect RetanguloDaMarca(const QAbstractButton* b) {
    const bool opcao = qobject_cast<const QRadioButton*>(b) != nullptr;
    if (!opcao && !qobject_cast<const QCheckBox*>(b)) return {};
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QStyle* estilo = b->style();
    const QRect marca =
        estilo->subElementRect(opcao ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &o, b);
    const QRect conteudo =
        estilo->subElementRect(opcao ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, b);
    const QRect texto = estilo->itemTextRect(b->fontMetrics(), conteudo,
                                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                             b->isEnabled(), b->text());
    return (marca | texto) & b->rect();
}

// Captions (labels' texts, check boxes' and options' marks with their texts) lying over another
// control or the side logo.
inline QStringList LegendasSobrepostas(const QWidget* janela) {
    QList<const QWidget*> controles;
    for (const QWidget* w : janela->findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow() && !NaRolagem(w, janela) && EhControle(w)) controles << w;
    QStringList sobrepostas;
    for (const QWidget* w : controles) {
        if (w->objectName() == QLatin1String("picLogotipo")) continue;
        QRect legenda;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            legenda = RetanguloDoTexto(l);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            legenda = RetanguloDaMarca(b);
        if (legenda.isEmpty()) continue;
        legenda.translate(NaJanela(w, janela).topLeft());
        for (const QWidget* outro : controles) {
            if (outro == w || outro->isAncestorOf(w) || w->isAncestorOf(outro)) continue;
            // A mark's caption beside a label keeps clear of the label's text.
            QRect lugar = NaJanela(outro, janela);
            if (const auto* l = qobject_cast<const QLabel*>(outro); l && !qobject_cast<const QLabel*>(w))
                lugar = RetanguloDoTexto(l).translated(lugar.topLeft());
            // A control drawn inside the label's own box (a button set into a field's caption
            // place) is the label's business only when the label is not behind it.
            if (lugar.intersects(legenda))
                sobrepostas << NomeDe(w) + QStringLiteral(" under ") + NomeDe(outro);
        }
    }
    return sobrepostas;
}

// Controls cut by what holds them: reaching past a page, a panel or a frame they stand in (the
// window's own edge is ForaDaJanela's).
inline QStringList ControlesCortados(const QWidget* janela) {
    QStringList cortados;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || NaRolagem(w, janela) || !EhControle(w)) continue;
        for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
            if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) {
                cortados << NomeDe(w) + QStringLiteral(" cut by ") + NomeDe(p);
                break;
            }
    }
    return cortados;
}

// Controls reaching outside the window.
inline QStringList ForaDaJanela(const QWidget* janela) {
    QStringList fora;
    for (const QWidget* w : janela->findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow() && !NaRolagem(w, janela) && EhControle(w) &&
            !janela->rect().contains(NaJanela(w, janela)))
            fora << NomeDe(w) + QStringLiteral(" outside the window");
    return fora;
}

// Controls a person cannot bring into sight: cut off by the window that holds the form, by the
// document area round it or by the screen, where no scroll bar of what cuts them scrolls them in.
inline QStringList ControlesInalcancaveis(const QWidget* janela) {
    QStringList fora;
    const QWidget* topo = janela->window();
    const QRect tela = topo->screen() ? topo->screen()->availableGeometry() : QRect();
    // The scrolled area whose viewport `w` is, if it is one.
    const auto areaDe = [](const QWidget* w) -> const QAbstractScrollArea* {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        return area && area->viewport() == w ? area : nullptr;
    };
    const auto rola = [&](const QWidget* corte, Qt::Orientation sentido) {
        const QAbstractScrollArea* area = areaDe(corte);
        if (!area) return false;
        const QScrollBar* barra =
            sentido == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
        return barra && barra->isVisible() && barra->maximum() > barra->minimum();
    };
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || NaRolagem(w, janela) || !EhControle(w)) continue;
        QRect r(w->mapTo(topo, QPoint(0, 0)), w->size());
        QString corte;
        for (const QWidget* p = janela; p && corte.isEmpty(); p = p->parentWidget()) {
            const QRect dentro = p->contentsRect().translated(p->mapTo(topo, QPoint(0, 0)));
            const bool largo = r.left() < dentro.left() || r.right() > dentro.right();
            const bool alto = r.top() < dentro.top() || r.bottom() > dentro.bottom();
            if ((largo && !rola(p, Qt::Horizontal)) || (alto && !rola(p, Qt::Vertical)))
                corte = NomeDe(areaDe(p) ? areaDe(p) : p);
            // What a scroll bar brings into the viewport is looked at from there on as it shows then.
            if (rola(p, Qt::Horizontal)) {
                r.setLeft(std::clamp(r.left(), dentro.left(), dentro.right()));
                r.setRight(std::clamp(r.right(), r.left(), dentro.right()));
            }
            if (rola(p, Qt::Vertical)) {
                r.setTop(std::clamp(r.top(), dentro.top(), dentro.bottom()));
                r.setBottom(std::clamp(r.bottom(), r.top(), dentro.bottom()));
            }
            if (p->isWindow()) break;
        }
        if (corte.isEmpty() && !tela.isEmpty() && !tela.contains(r.translated(topo->geometry().topLeft())))
            corte = QStringLiteral("the screen");
        if (!corte.isEmpty()) fora << NomeDe(w) + QStringLiteral(" out of reach past ") + corte;
    }
    return fora;
}

// Controls of a frame that reach its title or its border.
inline QStringList MoldurasInvadidas(const QWidget* janela) {
    QStringList invadidas;
    for (const QGroupBox* g : janela->findChildren<QGroupBox*>()) {
        if (!g->isVisible() || NaRolagem(g, janela)) continue;
        QStyleOptionGroupBox opcao;
        opcao.initFrom(g);
        opcao.text = g->title();
        opcao.lineWidth = 1;
        opcao.subControls = QStyle::SC_GroupBoxFrame | (g->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
        if (g->isCheckable()) opcao.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) opcao.features |= QStyleOptionFrame::Flat;
        opcao.textAlignment = g->alignment();
        const QRect dentro = g->style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxContents, g);
        for (const QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->isWindow() && EhControle(w) && !dentro.contains(w->geometry()))
                invadidas << NomeDe(w) + QStringLiteral(" on the frame of ") + NomeDe(g);
        // A control of another place laid over the frame.
        const QRect moldura = NaJanela(g, janela);
        for (const QWidget* w : janela->findChildren<QWidget*>())
            if (w->isVisible() && !w->isWindow() && !NaRolagem(w, janela) && EhControle(w) &&
                !g->isAncestorOf(w) && !w->isAncestorOf(g) && NaJanela(w, janela).intersects(moldura))
                invadidas << NomeDe(w) + QStringLiteral(" over the frame of ") + NomeDe(g);
    }
    return invadidas;
}

// Grid columns a window must show: titles that are no shown column of the grid (missing, hidden
// or without width), and the grid itself when it has no room for one row.
inline QStringList ColunasNaoMostradas(GListV& grade, const QStringList& titulos) {
    QStringList faltam;
    for (const QString& t : titulos) {
        bool mostrada = false;
        for (int i = 1; i <= grade.Columns().Count() && !mostrada; ++i) {
            const GColumn* c = grade.Columns().Item(i);
            mostrada = c && !c->Hidden() && c->Title() == t && grade.ColumnWidth(i) > 0;
        }
        if (!mostrada) faltam << t;
    }
    if (grade.Lista() && grade.Lista()->LinhasPorPagina() < 1)
        faltam << QStringLiteral("(no room for a row)");
    return faltam;
}

// Picture buttons whose picture lies over their caption, or whose caption leaves the button.
inline QStringList FigurasSobreLegendas(const QWidget* janela) {
    QStringList cobertas;
    for (const GBotao* b : janela->findChildren<GBotao*>()) {
        if (!b->isVisible() || b->Caption().isEmpty()) continue;
        const QRect legenda = b->RetanguloCaption();
        if (!b->rect().contains(legenda)) cobertas << NomeDe(b) + QStringLiteral(" caption out of the button");
        if (!b->Picture().isNull() && b->RetanguloSlot(b->SlotVisivel()).intersects(legenda))
            cobertas << NomeDe(b) + QStringLiteral(" picture over the caption");
    }
    return cobertas;
}

// What the grid's header shows, read from its pixels: the titles of the shown columns whose
// header cell holds no text, and how far below the header's top the first text stands (an empty
// caption bar over the titles pushes them down).
struct TitulosDaGrade {
    QStringList semTexto;
    int topoDoTexto = -1; // pixels; -1 when no text at all
};
inline TitulosDaGrade TitulosDesenhados(GListV& grade) {
    TitulosDaGrade t;
    GListVLista* lista = grade.Lista();
    if (!lista || !lista->Cabecalho()) return t;
    const QImage imagem = lista->Cabecalho()->grab().toImage();
    for (int i = 1; i <= grade.Columns().Count(); ++i) {
        const GColumn* c = grade.Columns().Item(i);
        if (!c || c->Hidden() || c->Title().isEmpty() || !lista->ColunaVisivel(i)) continue;
        const int esquerda = int(lista->ColumnLeft(i) / TwipsPorPixelX()) + 3;
        const int direita = int(lista->ColumnRight(i) / TwipsPorPixelX()) - 3;
        if (esquerda >= direita || direita >= imagem.width()) continue;
        int topo = -1;
        for (int y = 0; y < imagem.height() && topo < 0; ++y)
            for (int x = esquerda; x < direita && topo < 0; ++x)
                if (qGray(imagem.pixel(x, y)) < 90) topo = y;
        if (topo < 0)
            t.semTexto << c->Title();
        else if (t.topoDoTexto < 0 || topo < t.topoDoTexto)
            t.topoDoTexto = topo;
    }
    return t;
}

// Column heads of the lists (item views) narrower than their titles.
inline QStringList CabecalhosCortados(const QWidget* janela) {
    QStringList cortados;
    for (const QHeaderView* h : janela->findChildren<QHeaderView*>()) {
        if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model()) continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
            const QString titulo = h->model()->headerData(i, Qt::Horizontal).toString();
            if (titulo.isEmpty()) continue;
            // The header's margins beside the text.
            if (h->sectionSize(i) < h->fontMetrics().horizontalAdvance(titulo) + 8) cortados << titulo;
        }
    }
    return cortados;
}

// The window's frame outside the screen's available area, or a document window outside its
// document area.
inline QString ForaDaTela(const QWidget* janela) {
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(janela)) {
        const QRect area = sub->mdiArea() ? sub->mdiArea()->viewport()->rect() : QRect();
        if (!area.contains(sub->geometry()))
            return QStringLiteral("window %1,%2 %3x%4 outside its area %5x%6")
                .arg(sub->x())
                .arg(sub->y())
                .arg(sub->width())
                .arg(sub->height())
                .arg(area.width())
                .arg(area.height());
        return ForaDaTela(sub->window());
    }
    const QRect tela = janela->screen()->availableGeometry();
    const QRect moldura = janela->frameGeometry();
    if (tela.contains(moldura)) return {};
    return QStringLiteral("window %1,%2 %3x%4 outside the screen %5x%6")
        .arg(moldura.x())
        .arg(moldura.y())
        .arg(moldura.width())
        .arg(moldura.height())
        .arg(tela.width())
        .arg(tela.height());
}

// Where each top-level window stood as it opened, before anything moved it back: the windows
// that the program placed (partly) off the screen's available area, with where. It is looked
// at once the window's own show has run (a dialog centres itself over its owner then); a window
// the program never placed is the window manager's to place.
class VigiaAberturas : public QObject {
public:
    VigiaAberturas() { qApp->installEventFilter(this); }
    ~VigiaAberturas() override { qApp->removeEventFilter(this); }
    QStringList Fora() const { return fora_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Show || !objeto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(objeto);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog)) return false;
        // Posted now, it runs before what the program posts on the same show to pull the window in.
        QTimer::singleShot(0, this, [this, j = QPointer<QWidget>(w)] {
            if (!j || !j->isVisible() || !j->testAttribute(Qt::WA_Moved)) return;
            if (const QString fora = ForaDaTela(j); !fora.isEmpty())
                fora_ << NomeDe(j) + QStringLiteral(" \"") + j->windowTitle() +
                             QStringLiteral("\" opened as ") + fora;
        });
        return false;
    }

private:
    QStringList fora_;
};

} // namespace zorv::teste
