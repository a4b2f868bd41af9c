// The fields of every window the program opens (from its menus and toolbar, a record form's
// search, filter, grid print and chart settings, the order's quotation import, a report's
// preview, the settings and login dialog), on each page of its tabs:
// - a click that brings the keyboard into a box that holds a text selects all of it: each
//   one-line box, spin box and editable combo box that takes typing (a record form's after the
//   pencil, with one full row in every table; an empty one given a text first) is clicked near
//   its left edge and typed into, and then holds what was typed, whatever kind of control it is;
// - a field of fixed shape (a code, a number, a date) is wide enough for its longest value.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "Abridores.h"
#include "Comandos.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GListVCabecalho.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "MenusZORV.h"
#include "PaginasDasAbas.h"
#include "ProgramaTeste.h"
#include "RecordForm.h"
#include "RegistroForms.h"
#include "ReportForm.h"
#include "TabelasCheias.h"
#include "TitulosGradeTeste.h"
#include "Twips.h"
#include "frmControle.h"
#include "frmPreview.h"
#include "mdiZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The one-line box a control types into: itself, or the box of a spin box or an editable combo.
QLineEdit* CaixaDe(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(w))
        return w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// A control a person clicks and types into: shown, enabled, taking the focus by a click, not
// read-only; the box inside a spin box or combo box counts as its holder.
bool Digitavel(QWidget* w) {
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus)) return false;
    QWidget* pai = w->parentWidget();
    if (qobject_cast<QLineEdit*>(w) &&
        (qobject_cast<QAbstractSpinBox*>(pai) || qobject_cast<QComboBox*>(pai)))
        return false;
    QLineEdit* e = CaixaDe(w);
    return e && e->isVisible() && !e->isReadOnly();
}

// Another text of the same shape: each digit one up; letters and the rest kept.
QString Outro(const QString& t) {
    QString r = t;
    for (QChar& c : r)
        if (c.isDigit()) c = QChar(u'0' + (c.digitValue() + 1) % 10);
    return r;
}

// The letters and digits of a text: what a mask shows around them (separators, placeholders)
// is the mask's.
QString Essencia(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c.isLetterOrNumber()) r += c;
    return r;
}

// The longest value of a field of fixed shape: its mask (a date's "99/99/9999" when it has none)
// with the widest digit of the font in every digit's place; empty for a field of free text.
QString MaisLongo(const FormataCampos& c, const QFontMetrics& fm) {
    QString mascara = c.Mask();
    if (mascara.isEmpty() && c.DataType() == FormataCampos::Data) mascara = QStringLiteral("99/99/9999");
    if (mascara.isEmpty() || mascara.contains(u'@')) return {};
    QChar largo = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(largo)) largo = QChar(d);
    for (QChar& ch : mascara)
        if (ch == u'9' || ch == u'#') ch = largo;
    return mascara;
}

// A box whose text the keys cannot change.
bool SomenteLeitura(QWidget* w) {
    if (QLineEdit* e = CaixaDe(w)) return e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->isReadOnly();
    if (auto* m = qobject_cast<QTextEdit*>(w)) return m->isReadOnly();
    return false;
}

class CamposDeCadaJanela : public ProgramaTeste {
protected:
    // Offscreen no window manager gives the main window its activation back once a dialog
    // closed; a person's next key finds it active.
    static QWidget* Foco() {
        if (!QApplication::activeWindow() && QApplication::activeModalWidget() == nullptr)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (qobject_cast<mdiZORV*>(t) && t->isVisible()) QApplication::setActiveWindow(t);
        return QApplication::focusWidget();
    }
    static void Escreve(const QString& texto) {
        for (const QChar c : texto) {
            QTest::keyClick(Foco(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    // A click near the box's left edge, from elsewhere: whether it brought the focus. A box
    // that keeps the focus (its text refused) gets no click that brings it.
    static bool Clica(QWidget* controle, QLineEdit* caixa) {
        const auto focado = [&] { return Foco() == controle || Foco() == caixa; };
        if (focado()) {
            QTest::keyClick(Foco(), Qt::Key_Tab);
            QApplication::processEvents();
            if (focado()) return false;
        }
        QTest::mouseClick(caixa, Qt::LeftButton, {},
                          QPoint(std::min(6, caixa->width() / 2), caixa->height() / 2));
        QApplication::processEvents();
        return focado();
    }

    // Each typing control of the window, on each page of its tabs.
    void Examina(const QString& janelaNome, QWidget* w) {
        vistos << w->objectName();
        janela_ = w;
        CadaPagina(w, [&](const QString& aba) {
            const QString nomePagina = aba.isEmpty() ? QString() : QStringLiteral(" / ") + aba;
            if (confereJanela_) confereJanela_(janelaNome + nomePagina, w);
            if (!confere_) return;
            QList<QPointer<QWidget>> controles;
            for (QWidget* c : w->findChildren<QWidget*>())
                controles << c;
            for (const QPointer<QWidget>& c : controles)
                if (c) confere_(janelaNome + nomePagina + QStringLiteral(" ") + c->objectName(), c);
        });
    }

    // The control clicked near its left edge, as a hand lands in a box, and its text typed over;
    // an empty one is first given a text the same way and left.
    void Confere(const QString& nome, QWidget* controle) {
        QLineEdit* caixa = CaixaDe(controle);
        if (caixa->text().trimmed().isEmpty()) {
            if (!Clica(controle, caixa)) return;
            Escreve(QStringLiteral("12"));
            QTest::keyClick(Foco(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        const QString antes = caixa->text();
        if (antes.trimmed().isEmpty() || !controle->isVisible() || caixa->isReadOnly()) return;
        if (!Clica(controle, caixa)) return;
        ++conferidos;
        const bool tudo = caixa->selectedText() == caixa->text();
        const QString digitado = Outro(antes);
        Escreve(Essencia(digitado));
        // What was typed, or the value of its list the control made of it; never the typing
        // beside what the control held.
        const QString agora = Essencia(caixa->text());
        if (!tudo || (agora != Essencia(digitado) && agora.contains(Essencia(digitado))))
            falhas << QStringLiteral("%1 (%2): \"%3\"%4, typed \"%5\", shows \"%6\"")
                          .arg(nome, QString::fromLatin1(controle->metaObject()->className()), antes,
                               tudo ? QString() : QStringLiteral(" not selected by the click"), digitado,
                               caixa->text());
    }

    // A record form only viewed takes typing after the pencil; its edit is cancelled when it
    // closes.
    void Lapis(QWidget* w) {
        auto* f = qobject_cast<RecordForm*>(w);
        if (!f || f->vgSituacao() != SitVendo) return;
        if (auto* b = janela->findChild<GBotao*>(QStringLiteral("botPaltera")); b && b->isEnabled()) {
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            QApplication::processEvents();
        }
    }
    // The window a step opens: the modal dialog it runs, looked at while it waits and closed,
    // else the one `acha` finds (by default the active document window), left open.
    QWidget* Abre(const QString& nome, const std::function<void()>& abre,
                  const std::function<QWidget*()>& acha = {}) {
        if (DialogoModalDe(abre, [&](QWidget* modal) { Examina(nome, modal); })) return nullptr;
        QWidget* w = acha ? acha() : janela->FormAtivoWidget();
        if (!w) {
            falhas << nome + QStringLiteral(": opened nothing");
            return nullptr;
        }
        Lapis(w);
        Examina(nome, w);
        return w;
    }
    void Fecha(QWidget* w) {
        if (!w) return;
        resposta = RESPOSTA_NAO;
        Abridores::Moldura(w)->close();
        QApplication::processEvents();
        resposta = RESPOSTA_OK;
    }
    void Menu(const char* entrada) {
        janela->Menu(QString::fromLatin1(entrada))->trigger();
        QApplication::processEvents();
    }
    std::function<QWidget*()> Aberto(const char* form) {
        return [this, form] { return janela->Abre().FormAberto(QString::fromLatin1(form)); };
    }

    void CadaJanela();

    // A field of fixed shape, shown: its whole longest value lies inside the box's frame and the
    // two pixels QLineEdit keeps on each side of its text, with room for the caret and the font's
    // overhangs (QLineEdit scrolls a text that needs more).
    void ConfereLargura(const QString& nome, QWidget* controle) {
        auto* caixa = qobject_cast<QLineEdit*>(controle);
        if (!caixa || !caixa->isVisible()) return;
        FormataCampos* campo = nullptr;
        for (FormataCampos* c : janela_->findChildren<FormataCampos*>())
            if (c->CtPriWidget() == caixa) campo = c;
        const QFontMetrics fm(caixa->font());
        const QString texto = campo ? MaisLongo(*campo, fm) : QString();
        if (texto.isEmpty()) return;
        ++conferidos;
        QStyleOptionFrame opcao;
        opcao.initFrom(caixa);
        opcao.rect = caixa->rect();
        opcao.lineWidth =
            caixa->hasFrame() ? caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa) : 0;
        opcao.state |= QStyle::State_Sunken;
        const QRect conteudo = caixa->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &opcao, caixa)
                                   .marginsRemoved(caixa->textMargins());
        const int precisa = fm.horizontalAdvance(texto) + 2 * 2 + 1 + std::max(0, -fm.minLeftBearing()) +
                            std::max(0, -fm.minRightBearing());
        if (precisa > conteudo.width())
            falhas << QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                          .arg(nome, texto)
                          .arg(precisa)
                          .arg(conteudo.width());
    }
    // Tab pressed again and again to whatever holds the focus, from where the window put it, until
    // the focus comes back to a control Tab brought it to: each stop is a shown, enabled control
    // that is no read-only box and shows that it has the focus (the control, a grid whole, is
    // painted otherwise than once Tab took the focus away). Tab that moves within a control (a
    // grid's cells) is pressed until it leaves it. A question on leaving a field is answered Yes,
    // which lets the focus go; an empty field the window will not leave empty is typed into.
    void PercorreTab(const QString& nome, QWidget* w) {
        if (!w->isVisible()) return;
        const auto naJanela = [w](QWidget* c) { return c && (c == w || w->isAncestorOf(c)); };
        // The window made active here gives the activation back when the walk ends.
        QPointer<QWidget> ativa;
        const auto devolve = qScopeGuard([&ativa] {
            if (ativa) QApplication::setActiveWindow(ativa);
        });
        // Keys left elsewhere (on the toolbar after its pencil) come back by a click on the
        // document window's title bar; a window of its own is made active, and a Tab pressed
        // there finds its first control when none has the focus yet.
        if (QMdiSubWindow* sub = Abridores::SubJanela(w); sub && !naJanela(Foco())) {
            const int barra = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
            QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 3, barra / 2));
            QApplication::processEvents();
        } else if (w->isWindow() && !naJanela(Foco())) {
            ativa = QApplication::activeWindow();
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
            if (!naJanela(Foco())) QTest::keyClick(w, Qt::Key_Tab);
            QApplication::processEvents();
        }
        if (!naJanela(Foco())) {
            falhas << nome + QStringLiteral(": no control of the window has the focus");
            return;
        }
        const QScopedValueRollback<int> sim(resposta, int(RESPOSTA_SIM));
        // A record shown with its pencil up has every field locked, each still a stop.
        auto* registro = dynamic_cast<RecordForm*>(w);
        QSet<QWidget*> paradas;
        QPointer<QWidget> deixado;
        QPointer<QWidget> visto; // what a person sees of the control left
        QImage comFoco;
        QString aqui;
        for (;;) {
            deixado = Foco();
            for (int i = 0; i < kTabsNumControle && Foco() == deixado; ++i) {
                const qsizetype perguntas = caixas.size();
                QTest::keyClick(Foco(), Qt::Key_Tab);
                QApplication::processEvents();
                if (QLineEdit* caixa = CaixaDe(Foco()); Foco() == deixado && caixas.size() > perguntas &&
                                                        caixa && caixa->text().trimmed().isEmpty())
                    Escreve(QStringLiteral("12"));
            }
            if (Foco() == deixado && !OutraParada(w, deixado)) {
                // The window's one stop: the focus taken away by other means.
                deixado->clearFocus();
                QApplication::processEvents();
            } else if (Foco() == deixado) {
                falhas << QStringLiteral("%1: %2 keeps the focus through %3 Tabs")
                              .arg(nome, Nome(deixado))
                              .arg(kTabsNumControle);
                return;
            }
            if (visto && visto->isVisible() && deixado && !deixado->hasFocus() &&
                visto->grab().toImage() == comFoco)
                falhas << aqui + QStringLiteral(" shows no focus");
            QWidget* atual = Foco();
            if (!naJanela(atual) || paradas.contains(atual)) return;
            paradas.insert(atual);
            ++conferidos;
            aqui = nome + QStringLiteral(": ") + Nome(atual);
            if (!atual->isVisible() || !atual->isEnabled())
                falhas << aqui + QStringLiteral(" is hidden or disabled");
            const bool travados =
                registro && registro->vgSituacao() == SitVendo && registro->vgAlterar() != kVerdadeiro;
            if (SomenteLeitura(atual) && !travados) falhas << aqui + QStringLiteral(" is read-only");
            visto = atual;
            for (QWidget* a = atual; a && a != w; a = a->parentWidget())
                if (qobject_cast<GListV*>(a)) visto = a;
            comFoco = visto->grab().toImage();
        }
    }
    static QString Nome(QWidget* c) {
        return c ? QStringLiteral("%1 (%2)").arg(c->objectName(),
                                                 QString::fromLatin1(c->metaObject()->className()))
                 : QStringLiteral("-");
    }
    // Whether the window has a control Tab could bring the focus to other than `c`.
    static bool OutraParada(QWidget* w, QWidget* c) {
        for (QWidget* o : w->findChildren<QWidget*>())
            if (o != c && (o->focusPolicy() & Qt::TabFocus) && !o->focusProxy() && o->isVisible() &&
                o->isEnabled())
                return true;
        return false;
    }
    static constexpr int kTabsNumControle = 60;

    // A memo that takes typing, clicked into and typed into: Tab takes the focus to another
    // control and puts no Tab character into the text; Shift+Tab brings the focus back.
    void ConfereMemo(const QString& nome, QWidget* controle) {
        auto* memo = qobject_cast<QAbstractScrollArea*>(controle);
        if (!memo || !(qobject_cast<QPlainTextEdit*>(memo) || qobject_cast<QTextEdit*>(memo)) ||
            !memo->isVisible() || !memo->isEnabled() || SomenteLeitura(memo))
            return;
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(6, 6));
        QApplication::processEvents();
        if (Foco() != memo) {
            falhas << nome + QStringLiteral(": a click brings no focus");
            return;
        }
        ++conferidos;
        Escreve(QStringLiteral("AB"));
        QTest::keyClick(Foco(), Qt::Key_Tab);
        QApplication::processEvents();
        const QString texto = TextoDoMemo(memo);
        if (Foco() == memo) falhas << nome + QStringLiteral(": Tab keeps the focus");
        if (texto.contains(u'\t')) falhas << nome + QStringLiteral(": Tab typed into \"%1\"").arg(texto);
        if (Foco() != memo && Foco()) {
            QTest::keyClick(Foco(), Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
            if (Foco() != memo) falhas << nome + QStringLiteral(": Shift+Tab does not come back");
        }
    }
    static QString TextoDoMemo(QWidget* memo) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(memo)) return m->toPlainText();
        return qobject_cast<QTextEdit*>(memo)->toPlainText();
    }

    // What each test looks at in each control of a window, and in each page of a window.
    std::function<void(const QString&, QWidget*)> confere_;
    std::function<void(const QString&, QWidget*)> confereJanela_;
    QWidget* janela_ = nullptr; // the window being looked at
    QStringList vistos;
    QStringList falhas;
    int conferidos = 0;
};
INSTANTIATE_TEST_SUITE_P(SQLite, CamposDeCadaJanela, ::testing::Values(Motor::SQLite), NomeMotorTeste);

void CamposDeCadaJanela::CadaJanela() {
    TabelasCheias(*banco);
    // A chart wants two customers.
    Sql(QStringLiteral(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00090001', 'ANA')"));
    // A part, whose stock fields are then shown enabled.
    Sql(QStringLiteral("UPDATE \"Peças ou serviços\" SET \"Tipo\" = 'PEÇA'"));
    // Every window of the menus.
    for (const ItemMenu& item : TabelaMenus()) {
        QAction* acao = janela->Menu(QString::fromLatin1(item.nome));
        if (!acao || !acao->isEnabled()) continue;
        const QString nome = QString::fromUtf8(item.caption);
        const auto dispara = [acao] { acao->trigger(); };
        switch (item.acao) {
        case AcaoMenu::Registro:
        case AcaoMenu::Relatorio:
        case AcaoMenu::Modal:
        case AcaoMenu::ConfImpressora:
            Fecha(Abre(nome, dispara));
            break;
        case AcaoMenu::Ferramenta:
            Fecha(Abre(nome, dispara, Aberto(item.alvo)));
            break;
        default:
            break;
        }
    }
    // The tool windows of the toolbar; the search, the filter, the grid's print and a chart's
    // settings of a record form; the quotation import of the order; a report's preview.
    Fecha(Abre(
        QStringLiteral("frmSeleQueries"), [this] { Comando(CmdConsulta); }, Aberto("frmSeleQueries")));
    Fecha(Abre(
        QStringLiteral("frmInfoDB"), [this] { Comando(CmdInfo); }, Aberto("frmInfoDB")));
    Menu("Menu_309(4)");
    QWidget* clientes = janela->FormAtivoWidget();
    Abre(QStringLiteral("Procurar"), [this] { Comando(CmdProcura); });
    Abre(QStringLiteral("Filtrar"), [this] { Comando(CmdFiltra); });
    // Its grid view, unedited.
    Fecha(clientes);
    Menu("Menu_309(4)");
    clientes = janela->FormAtivoWidget();
    Comando(CmdBrowse);
    Fecha(Abre(
        QStringLiteral("Imprimir a grade"), [this] { Comando(CmdImprime); }, Aberto("frmImpCons")));
    // A chart of the names by the codes: the two columns picked by clicks on their titles.
    for (GListV* g : clientes->findChildren<GListV*>())
        if (g->isVisible() && g->Lista())
            ClicaTitulos(g, {QStringLiteral("Nome do cliente"), QStringLiteral("Código do cliente")});
    Comando(CmdGrafa);
    if (QWidget* grafico = janela->FormAtivoWidget(); grafico && grafico != clientes) {
        Abre(QStringLiteral("Configurar gráfico"), [this] { Comando(CmdConfGraf); });
        Fecha(grafico);
    }
    Fecha(clientes);
    Menu("Menu_309(0)");
    QWidget* ordem = janela->FormAtivoWidget();
    Fecha(Abre(
        QStringLiteral("Importar orçamento"), [this] { janela->MFrm00638(); }, Aberto("frmFrm00638")));
    Fecha(ordem);
    Menu("Menu_596(0)");
    if (auto* relatorio = dynamic_cast<ReportForm*>(janela->FormAtivoWidget())) {
        Fecha(Abre(
            QStringLiteral("Visualização"),
            [relatorio] { QTest::mouseClick(relatorio->botOk, Qt::LeftButton); },
            [relatorio] { return relatorio->vgFP(); }));
        Fecha(relatorio);
    }
    // The settings and login dialog in its modes.
    for (const int modo : {int(frmControle::MODO_BANCO), int(frmControle::MODO_ESTACAO),
                           int(frmControle::MODO_CONSULTAS), int(frmControle::MODO_RELOGIN)})
        Abre(QStringLiteral("frmControle %1").arg(modo), [modo] { frmControle::Executa(modo); });
    // Every registered window was among them; the two jobs show no window of their own.
    for (const QString& nome : RegistroForms::Instancia().Forms())
        if (nome != QLatin1String("frmFrm00636") && nome != QLatin1String("frmFrm00651"))
            EXPECT_TRUE(vistos.contains(nome)) << nome.toStdString() << " never looked at";
}

TEST_P(CamposDeCadaJanela, CliqueQueTrazOFocoSelecionaTudo) {
    confere_ = [this](const QString& nome, QWidget* c) {
        if (Digitavel(c)) Confere(nome, c);
    };
    CadaJanela();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_GT(conferidos, 150);
}

TEST_P(CamposDeCadaJanela, CampoDeFormatoFixoCabeOValorMaisLongo) {
    confere_ = [this](const QString& nome, QWidget* c) { ConfereLargura(nome, c); };
    CadaJanela();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_GT(conferidos, 100);
}

TEST_P(CamposDeCadaJanela, TabParaSoEmControlesQueMostramOFoco) {
    // A caret that blinks could be caught hidden.
    const int piscada = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    confereJanela_ = [this](const QString& nome, QWidget* w) { PercorreTab(nome, w); };
    CadaJanela();
    QApplication::setCursorFlashTime(piscada);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_GT(conferidos, 300);
}

TEST_P(CamposDeCadaJanela, TabSaiDeCadaMemo) {
    confere_ = [this](const QString& nome, QWidget* c) { ConfereMemo(nome, c); };
    CadaJanela();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_GE(conferidos, 7);
}

} // namespace
