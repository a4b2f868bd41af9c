#include "EstadoForm.h"
#include "Abridores.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "Comandos.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "FormContract.h"
#include "GDataBase.h"
#include "GIndex.h"
#include "GIndexes.h"
#include "GListV.h"
#include "GListVAparencia.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "Ini.h"
#include "JanelasNaTela.h"
#include "Recursos.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmFiltra.h"
#include "frmFiltraCondicoes.h"

namespace zorv {

namespace {

constexpr int kGraficoMaxPontos = 4000;
constexpr int kMsgFiltroDescartado = 6172;
constexpr int kMsgOrdemDescartada = 6173;

const QString kUltimoFiltro = QStringLiteral("Ultimo filtro");
const QString kUltimoFiltroTit = QStringLiteral("Ultimo filtro Com Titulo");
const QString kUltimaOrdem = QStringLiteral("Ultima ordem");
const QString kUltimaOrdemTit = QStringLiteral("Ultima ordem Com Titulo");
const QString kEmBrowse = QStringLiteral("Em browse");
const QString kCoordAnt = QStringLiteral("Coord ant");
const QString kIndice = QStringLiteral("Indice");

const char* const kGraficoInteiros[] = {"GraphType", "NumSets",    "NumPoints", "GraphStyle",
                                        "GridStyle", "ThickLines", "Labels"};
const char* const kGraficoTitulos[] = {"GraphTitle", "LeftTitle", "BottomTitle"};

bool EstadoNormal(const QWidget* janela) {
    return !janela->isMinimized() && !janela->isMaximized();
}

bool TemBorda(const QWidget* janela) {
    return !(janela->windowFlags() & Qt::FramelessWindowHint);
}

void Grava(const QString& secao, const QString& chave, const QString& valor) {
    GravaIni(secao, chave, valor, ctx().g_ini);
}

QString Numero(int n) {
    return QString::number(n);
}
QString Logico(bool b) {
    return b ? QStringLiteral("-1") : QStringLiteral("0");
}

std::optional<int> LeNumero(const QString& secao, const QString& chave) {
    if (LeIni(secao, chave, ctx().g_ini).trimmed().isEmpty()) return std::nullopt;
    return LeIniInteiro(secao, chave, 0, ctx().g_ini).toInt();
}

bool LeLogico(const QString& secao, const QString& chave, bool padrao) {
    const QString v = LeIni(secao, chave, ctx().g_ini).trimmed();
    if (v.isEmpty()) return padrao;
    if (v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    return LeIniInteiro(secao, chave, 0, ctx().g_ini).toInt() != 0;
}

bool GradeComVista(const FormContract& f) {
    return (f.vgTipo() == TipoRegistro || f.vgTipo() == TipoBrowse) && f.vgTemBrowse() && f.grdBrowse();
}

bool ComGradesFilhas(const FormContract& f) {
    return f.vgTipo() == TipoRegistro || f.vgTipo() == TipoParametros;
}

void SalvaGrafico(const QString& secao, const EstadoGrafico& g) {
    for (const char* nome : kGraficoInteiros)
        Grava(secao, QString::fromLatin1(nome),
              Numero(g.PropriedadeGrafico(QString::fromLatin1(nome)).toInt()));
    for (const char* nome : kGraficoTitulos)
        Grava(secao, QString::fromLatin1(nome), g.PropriedadeGrafico(QString::fromLatin1(nome)).toString());
    Grava(secao, QStringLiteral("ExtraData"),
          Numero(g.PropriedadeGrafico(QStringLiteral("ExtraData")).toInt()));
}

void RestauraGrafico(const QString& secao, EstadoGrafico& g) {
    for (const char* nome : kGraficoInteiros) {
        const QString n = QString::fromLatin1(nome);
        if (const auto v = LeNumero(secao, n)) g.DefinePropriedadeGrafico(n, *v);
    }
    for (const char* nome : kGraficoTitulos)
        g.DefinePropriedadeGrafico(QString::fromLatin1(nome),
                                   LeIni(secao, QString::fromLatin1(nome), ctx().g_ini));
    g.DataReset(3);
    if (g.PropriedadeGrafico(QStringLiteral("GraphType")).toInt() >= 3) return;
    const auto extra = LeNumero(secao, QStringLiteral("ExtraData"));
    if (!extra) return;
    const int pontos = std::min(g.PropriedadeGrafico(QStringLiteral("NumPoints")).toInt(), kGraficoMaxPontos);
    for (int p = 1; p <= pontos; ++p) {
        g.DefinePontoAtual(p);
        g.DefinePropriedadeGrafico(QStringLiteral("ExtraData"), *extra);
    }
}

void SalvaFiltroOrdem(const QString& secao, const FormContract& f) {
    const QString filtro = f.vgUltimoFiltro(), ordem = f.vgUltimaOrdem();
    Grava(secao, kUltimoFiltro, filtro);
    Grava(secao, kUltimoFiltroTit, filtro.isEmpty() ? QString() : f.vgUltimoFiltroComTit());
    Grava(secao, kUltimaOrdem, ordem);
    Grava(secao, kUltimaOrdemTit, ordem.isEmpty() ? QString() : f.vgUltimaOrdemComTit());
}

// The table whose columns a restored filter or order may name.
const GTable* TabelaDoForm(const FormContract& f) {
    if (GRecordSet* rs = f.vgTb(); rs && rs->Table()) return rs->Table();
    GDataBase* banco = BancoAplicacao();
    return banco && !f.vgIdentTab().isEmpty() ? banco->Tables().Item(f.vgIdentTab()) : nullptr;
}

// The four texts come back whole; a filter or an order that does not read as conditions over
// the form's own columns is dropped with the filter dialog's message, its titled text too.
void RestauraFiltroOrdem(const QString& secao, FormContract& f) {
    const QString filtro = LeIni(secao, kUltimoFiltro, ctx().g_ini);
    const QString ordem = LeIni(secao, kUltimaOrdem, ctx().g_ini);
    const frmFiltraCondicoes condicoes(frmFiltraCondicoes::ColunasDe(TabelaDoForm(f), f.vgSQL()));
    const bool filtroOk = condicoes.FiltroValido(filtro);
    const bool ordemOk = condicoes.OrdemValida(ordem);
    f.SetVgUltimoFiltro(filtroOk ? filtro : QString());
    f.SetVgUltimoFiltroComTit(filtroOk ? LeIni(secao, kUltimoFiltroTit, ctx().g_ini) : QString());
    f.SetVgUltimaOrdem(ordemOk ? ordem : QString());
    f.SetVgUltimaOrdemComTit(ordemOk ? LeIni(secao, kUltimaOrdemTit, ctx().g_ini) : QString());
    if (!filtroOk) frmFiltra::AvisaDescarte(CarregaResString(kMsgFiltroDescartado));
    if (!ordemOk) frmFiltra::AvisaDescarte(CarregaResString(kMsgOrdemDescartada));
}

// Where a frame may stand: a document window within the document area, any other window within
// its screen's free area. Empty while that area is not known yet.
QRect AreaLivre(const QWidget* moldura) {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(moldura))
        return sub->mdiArea() ? sub->mdiArea()->viewport()->rect() : QRect();
    const QScreen* tela = moldura->screen() ? moldura->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect();
}

// A window of its own shown: its frame, as the window system tells it.
QRect MolduraNativa(const QWidget* janela) {
    return janela->geometry().marginsAdded(janela->windowHandle()->frameMargins());
}

// A window of its own shown, its frame's top left put at `canto` through its client area.
void PoeMoldura(QWidget* janela, QPoint canto) {
    const QMargins margens = janela->windowHandle()->frameMargins();
    janela->setGeometry(QRect(canto + QPoint(margens.left(), margens.top()), janela->size()));
}

// The first coordinate at which a length stands whole within [inicio, inicio + espaco), as
// near `valor` as it can; at the start where the length does not fit.
int DentroDe(int valor, int comprimento, int inicio, int espaco) {
    return std::max(inicio, std::min(valor, inicio + espaco - comprimento));
}

// The place and size kept, given to the frame the user moves and sizes; the size only to a frame
// with a border (and the main window). A hand-edited or damaged INI may keep any number: the
// size comes back no smaller than the frame allows a drag to make it and no larger than its
// free area, and the frame stands whole within that area. Answers where the frame's top left was
// put.
QPoint RestauraLugar(QWidget* moldura, const QString& secao, bool principal) {
    // A window of its own shown already goes by the frame the window system says it has: what
    // QWidget keeps of a frame the window manager put round it late may still be none.
    const bool pelaNativa = moldura->isWindow() && moldura->isVisible() && moldura->windowHandle();
    const QMargins margens = pelaNativa ? moldura->windowHandle()->frameMargins() : QMargins();
    const QPoint canto = pelaNativa ? moldura->geometry().topLeft() - QPoint(margens.left(), margens.top())
                                    : moldura->pos();
    const int x = LeIniInteiro(secao, QStringLiteral("Left"), canto.x() * TwipsPorPixelX(), ctx().g_ini).toInt();
    const int y = LeIniInteiro(secao, QStringLiteral("Top"), canto.y() * TwipsPorPixelY(), ctx().g_ini).toInt();
    const QRect area = AreaLivre(moldura);
    // What a window's frame adds round it (a document window's frame is its own size).
    const QSize borda = pelaNativa ? QSize(margens.left() + margens.right(), margens.top() + margens.bottom())
                                   : MolduraDaJanela(moldura).size() - moldura->size();
    if (TemBorda(moldura) || principal) {
        const int l =
            LeIniInteiro(secao, QStringLiteral("Width"), moldura->width() * TwipsPorPixelX(), ctx().g_ini)
                .toInt();
        const int a =
            LeIniInteiro(secao, QStringLiteral("Height"), moldura->height() * TwipsPorPixelY(), ctx().g_ini)
                .toInt();
        if (l > 0 && a > 0) {
            QSize tamanho = QSize(PixelsX(l), PixelsY(a))
                                .expandedTo(moldura->minimumSize())
                                .expandedTo(moldura->minimumSizeHint());
            if (!area.isEmpty()) tamanho = tamanho.boundedTo(area.size() - borda);
            moldura->resize(tamanho);
        }
    }
    QPoint alvo(PixelsX(x), PixelsY(y));
    if (!area.isEmpty())
        alvo = QPoint(DentroDe(alvo.x(), moldura->width() + borda.width(), area.x(), area.width()),
                      DentroDe(alvo.y(), moldura->height() + borda.height(), area.y(), area.height()));
    // Shown, it is placed by its client area inside the frame's margins; before, by its frame.
    if (pelaNativa)
        PoeMoldura(moldura, alvo);
    else
        moldura->move(alvo);
    return alvo;
}

// A form still being made, that the openers put in a document window before showing it: no
// parent yet, hidden, neither a dialog nor a main window.
bool AindaSemMoldura(const QWidget* form) {
    return !form->parentWidget() && !form->isVisible() && !qobject_cast<const QDialog*>(form) &&
           !qobject_cast<const QMainWindow*>(form);
}

// The name of the watch below, while it waits.
const char* const kLugarPendente = "zorvLugarPendente";

// A window of its own whose frame the window system does not know before it shows (X11: the
// window manager frames it after it appears, and says so with no event).
bool MolduraAindaDesconhecida(const QWidget* moldura) {
    return moldura->isWindow() && !moldura->isVisible() && TemBorda(moldura) &&
           MolduraDaJanela(moldura).size() == moldura->size();
}

// The place and size kept at the close are its frame's: a form restored before it has its frame
// gets them once it has it, from the frame it has then, not on itself (which the frame would then
// wrap, one frame larger at each opening, or, for a window of its own, one frame left and up at
// each start). A document window has its frame when first shown; a window of its own is looked at
// from its showing until the window manager has framed it. Its section is taken then too, when
// the registry has named it.
class LugarNaPrimeiraExibicao : public QObject {
public:
    explicit LugarNaPrimeiraExibicao(QWidget* form, bool principal = false)
        : QObject(form), form_(form), principal_(principal) {
        setObjectName(QLatin1String(kLugarPendente));
        form->installEventFilter(this);
        espera_.setInterval(kEsperaMolduraMs);
        connect(&espera_, &QTimer::timeout, this, &LugarNaPrimeiraExibicao::OlhaMoldura);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == form_ && evento->type() == QEvent::Show) {
            form_->removeEventFilter(this);
            if (!Abridores::Moldura(form_)->isWindow()) {
                Restaura();
                deleteLater();
            } else {
                relogio_.start();
                espera_.start();
            }
        }
        return false;
    }

private:
    // How often, and how long after it shows, a window is looked at for the frame it waits for.
    static constexpr int kEsperaMolduraMs = 20;
    static constexpr qint64 kLimiteMolduraMs = 10000;
    // How many times the frame is put at its place before the window manager's own is left.
    static constexpr int kTentativas = 5;

    // Once the window manager has framed the window, the frame is put at its place and looked at
    // until it is seen there: a window manager busy placing the window may answer the first move
    // with a place of its own.
    void OlhaMoldura() {
        QWidget* moldura = Abridores::Moldura(form_);
        const QWindow* nativa = moldura->windowHandle();
        const bool emoldurada = nativa && !nativa->frameMargins().isNull() && nativa->isExposed();
        const bool aTempo = relogio_.elapsed() < kLimiteMolduraMs;
        if (!emoldurada && aTempo) return;
        if (emoldurada && aTempo && !moldura->isMaximized() && !moldura->isMinimized()) {
            if (!alvo_) {
                alvo_ = Restaura();
                return;
            }
            if (MolduraNativa(moldura).topLeft() != *alvo_ && ++tentativas_ < kTentativas) {
                PoeMoldura(moldura, *alvo_);
                return;
            }
        }
        espera_.stop();
        deleteLater();
    }
    QPoint Restaura() {
        QWidget* moldura = Abridores::Moldura(form_);
        if (moldura->isMaximized() || moldura->isMinimized()) return moldura->pos();
        return RestauraLugar(moldura, SecaoEstadoForm(form_), principal_);
    }

    QWidget* form_;
    bool principal_;
    QTimer espera_;
    QElapsedTimer relogio_;
    std::optional<QPoint> alvo_;
    int tentativas_ = 0;
};

} // namespace

QString SecaoEstadoForm(const QWidget* form) {
    QString titulo = form ? form->windowTitle() : QString();
    if (const qsizetype nbsp = titulo.indexOf(QChar(0xA0)); nbsp >= 0) titulo.truncate(nbsp);
    return ctx().g_estacao + (form ? form->objectName() : QString()) + QStringLiteral(" - ") + titulo;
}

QString SecaoGradeBrowse(const QWidget* form) {
    auto* b = dynamic_cast<const frmBrowse*>(form);
    if (!b) return SecaoEstadoForm(form);
    const int origem = b->vgFromFormID;
    return SecaoEstadoForm(form) + b->vgTitConsulta + (origem >= 0 ? QStringLiteral(" ") : QString()) +
           Numero(origem);
}

int EntradaDoIndice(const QString& tabela, const QString& indice) {
    GDataBase* banco = BancoAplicacao();
    const GTable* t = banco ? banco->Tables().Item(tabela) : nullptr;
    if (!t || indice.isEmpty()) return 0;
    int entrada = 0;
    for (const GIndex* i : t->Indexes()) {
        if (i->Hidden()) continue;
        ++entrada;
        if (i->Name().compare(indice, Qt::CaseInsensitive) == 0) return entrada;
    }
    return 0;
}

void SalvaEstadoForm(QWidget* form) {
    if (!form) return;
    const QString secao = SecaoEstadoForm(form);
    QWidget* moldura = Abridores::Moldura(form);
    if (EstadoNormal(moldura)) {
        Grava(secao, QStringLiteral("Left"), Numero(moldura->x() * TwipsPorPixelX()));
        Grava(secao, QStringLiteral("Top"), Numero(moldura->y() * TwipsPorPixelY()));
        Grava(secao, QStringLiteral("Width"), Numero(moldura->width() * TwipsPorPixelX()));
        Grava(secao, QStringLiteral("Height"), Numero(moldura->height() * TwipsPorPixelY()));
    }
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    if (f->vgCaracteristica() == CaracGrafico) {
        if (auto* g = dynamic_cast<EstadoGrafico*>(form)) SalvaGrafico(secao, *g);
        return;
    }
    if (f->vgTipo() == TipoRelatorio) {
        SalvaFiltroOrdem(secao, *f);
        return;
    }
    if (f->vgCaracteristica() == 0) return;
    // A results window keeps its four texts in the one section of its own (frmBrowse::SecaoIni),
    // where its unload writes them.
    if (f->vgTipo() != TipoBrowse) SalvaFiltroOrdem(secao, *f);
    Grava(secao, kEmBrowse, Logico(f->vgEmBrowse()));
    Grava(secao, kCoordAnt, form->property("Tag").toString());
    if (GradeComVista(*f))
        SalvaLayoutGrade(*f->grdBrowse()->Lista(), SecaoGradeBrowse(form), kGradePrincipal, ctx().g_ini);
    if (f->vgTipo() == TipoRegistro &&
        (f->vgIndEmUso() >= 0 || !f->vgUltimoFiltro().isEmpty() || !f->vgUltimaOrdem().isEmpty()))
        Grava(secao, kIndice, Numero(f->vgIndEmUso()));
    if (ComGradesFilhas(*f)) {
        const QList<GListV*> grades = f->Grid();
        for (int i = 0; i < grades.size(); ++i)
            if (grades.at(i)) SalvaLayoutGrade(*grades.at(i)->Lista(), secao, i, ctx().g_ini);
    }
}

void RestauraEstadoForm(QWidget* form) {
    if (!form) return;
    const QString secao = SecaoEstadoForm(form);
    auto* f = dynamic_cast<FormContract*>(form);
    const bool principal = f && f->vgFormID() == 1;
    QWidget* moldura = Abridores::Moldura(form);
    if (AindaSemMoldura(form) && !principal) {
        new LugarNaPrimeiraExibicao(form);
    } else {
        // Placed at once as well as it can be: where the frame is not known yet, its client area
        // stands where the frame was, until the frame has come.
        const bool semMoldura = MolduraAindaDesconhecida(moldura);
        RestauraLugar(moldura, secao, principal);
        if (semMoldura) new LugarNaPrimeiraExibicao(form, principal);
    }
    if (!f) return;
    if (f->vgCaracteristica() == CaracGrafico) {
        if (auto* g = dynamic_cast<EstadoGrafico*>(form)) RestauraGrafico(secao, *g);
        return;
    }
    if (f->vgTipo() == TipoRelatorio) {
        RestauraFiltroOrdem(secao, *f);
        return;
    }
    if (f->vgCaracteristica() == 0) return;
    // A results window read its four texts on load, from its own section, and opened its rows
    // under them, each checked against the statement's own columns (its aliases included).
    if (f->vgTipo() != TipoBrowse) {
        RestauraFiltroOrdem(secao, *f);
        f->SetVgEmBrowse(LeLogico(secao, kEmBrowse, false));
        form->setProperty("Tag", LeIni(secao, kCoordAnt, ctx().g_ini));
    }
    if (GradeComVista(*f))
        RestauraLayoutGrade(*f->grdBrowse()->Lista(), SecaoGradeBrowse(form), kGradePrincipal, ctx().g_ini);
    else if (f->vgTipo() != TipoBrowse)
        f->SetVgEmBrowse(false);
    if (!ComGradesFilhas(*f)) return;
    short indice = short(LeIniInteiro(secao, kIndice, -1, ctx().g_ini).toInt());
    if (indice == -1 && !f->vgIndDefault().isEmpty())
        indice = short(EntradaDoIndice(f->vgIdentTab(), f->vgIndDefault()));
    f->SetVgIndEmUso(indice);
    short filtroEmUso = 0;
    const QString filtro = f->vgUltimoFiltro();
    for (short n = 1;; ++n) {
        const QString salvo = LeIni(secao, QStringLiteral("Filtro ") + Numero(n), ctx().g_ini);
        if (salvo.isEmpty()) break;
        if (salvo == filtro) {
            filtroEmUso = n;
            break;
        }
    }
    f->SetVgFiltroEmUso(filtroEmUso);
    const QList<GListV*> grades = f->Grid();
    for (int i = 0; i < grades.size(); ++i)
        if (grades.at(i)) RestauraLayoutGrade(*grades.at(i)->Lista(), secao, i, ctx().g_ini);
}

} // namespace zorv
