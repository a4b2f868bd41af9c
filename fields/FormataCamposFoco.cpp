// The interactive half of the field controller: focus, locking against the form's state,
// the field buttons and where their windows open.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CaixaMensagem.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GErro.h"
#include "ServicosShell.h"
#include "Textos.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmGMCalc.h"
#include "frmGMCale.h"

namespace zorv {

namespace {

// The most rows a drop-down list shows at once; more scroll.
constexpr int kLinhasDaLista = 8;

double Px() {
    return TwipsPorPixelX();
}
double Py() {
    return TwipsPorPixelY();
}

// Where a field's window opens from: the anchor's top-left corner on the screen, its size and
// the screen's, all in twips.
struct Ancora {
    double x = 0, y = 0, largura = 0, altura = 0;
    double telaLargura = 0, telaFundo = 0;
};

Ancora MedeAncora(const QWidget* a) {
    Ancora r;
    const QPoint p = a->mapToGlobal(QPoint(0, 0));
    r.x = p.x() * Px();
    r.y = p.y() * Py();
    r.largura = a->width() * Px();
    r.altura = a->height() * Py();
    const QScreen* tela = a->screen();
    const QRect g = tela ? tela->geometry() : QRect(0, 0, 1024, 768);
    r.telaLargura = (g.x() + g.width()) * Px();
    r.telaFundo = (g.y() + g.height()) * Py();
    return r;
}

void Posiciona(QWidget* janela, double left, double top, double largura, double altura) {
    janela->setGeometry(int(left / Px()), int(top / Py()), std::max(1, int(largura / Px())),
                        std::max(1, int(altura / Py())));
}

// The right edge of the last visible column of the list (twips).
double FimDasColunas(const QTableWidget* g) {
    double c = 0;
    for (int i = 0; i < g->columnCount(); ++i)
        if (!g->isColumnHidden(i)) c += g->columnWidth(i) * Px();
    return c;
}

bool EmGrade(const QWidget* w) {
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (p->inherits("zorv::GListV")) return true;
        if (dynamic_cast<const FormContract*>(p)) return false;
    }
    return false;
}

} // namespace

bool FormataCampos::SelecionaAoEntrar() const {
    return dataType_ != Memo && dataType_ != Check && dataType_ != Opcao && dataType_ != Bruto &&
           SelectOnFocus;
}

void FormataCampos::GotFocus() {
    searchBuffer_.clear();
    if (!listFields_.isEmpty()) {
        CarregaGMCale();
        dropDown_->MostraSelecao(true);
    }
    if (ctShp_) AplicaForma(corComFoco_, estiloComFoco_);
    // Not anew for a field coming back: its caret and selection are given back as left.
    if (SelecionaAoEntrar() && !voltando_) SetSel(0, int(Text().size()));
    if (ctPri_) {
        const FormContract* ativo = FormAtivo();
        const FormContract* proprio = FormDoWidget(CtPriWidget());
        if (ativo && proprio && ativo->vgCaracteristica() == 1 && proprio->vgCaracteristica() == 1) {
            if (ativo->vgSituacao() == 1 && !ativo->vgTemAlteracao()) {
                if (ctPri_->Tag().value_or(QString()) != QLatin1String("BRW")) ctPri_->SetLocked(true);
            } else {
                ctPri_->SetLocked(Locked());
            }
            AcertaBotoes();
        }
    }
    if (ctx().shell)
        if (QWidget* principal = ctx().shell->JanelaPrincipal())
            if (auto* botao = qobject_cast<GBotao*>(principal->focusWidget())) botao->TiraFoco();
    hasFocus_ = true;
}

namespace {

// Where a text box's caret stands, and the other end of its selection (the caret's own place
// with none): a field's line edit, or the note box of a memo field or a grid's memo cell.
struct Lugar {
    int cursor = -1;
    int ancora = -1;
};

Lugar LugarDe(const QWidget* caixa) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(caixa)) {
        Lugar l{edit->cursorPosition(), edit->cursorPosition()};
        if (edit->hasSelectedText())
            l.ancora = edit->selectionStart() == l.cursor ? edit->selectionEnd() : edit->selectionStart();
        return l;
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(caixa)) {
        const QTextCursor c = memo->textCursor();
        return {c.position(), c.anchor()};
    }
    return {};
}

QString TextoDaCaixa(const QWidget* caixa) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(caixa)) return edit->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(caixa)) return memo->toPlainText();
    return {};
}

void PoeLugar(QWidget* caixa, const Lugar& l) {
    if (auto* edit = qobject_cast<QLineEdit*>(caixa)) {
        if (l.ancora == l.cursor)
            edit->setCursorPosition(l.cursor);
        else
            edit->setSelection(l.ancora, l.cursor - l.ancora);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(caixa)) {
        QTextCursor c = memo->textCursor();
        c.setPosition(l.ancora);
        c.setPosition(l.cursor, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    }
}

} // namespace

void FormataCampos::GuardaComoDeixado() {
    QWidget* caixa = CtPriWidget();
    const Lugar l = LugarDe(caixa);
    // Left again before its place was given back (a window hiding as it came back): the place the
    // person left stands.
    if (l.cursor < 0 || deixado_.pendente) return;
    deixado_.cursor = l.cursor;
    deixado_.ancora = l.ancora;
    deixado_.texto = TextoDaCaixa(caixa);
}

void FormataCampos::VoltaComoDeixado(Qt::FocusReason razao) {
    QWidget* caixa = CtPriWidget();
    const Lugar agora = LugarDe(caixa);
    if (agora.cursor < 0 || deixado_.cursor < 0 || deixado_.pendente || TextoDaCaixa(caixa) != deixado_.texto)
        return;
    // What Qt and the field's own leaving did (the selection dropped, the caret at the end of the
    // text written back) is undone; a selection the program made meanwhile (a refusal selecting
    // what it refused) stands.
    if (agora.ancora != agora.cursor && (agora.ancora != deixado_.ancora || agora.cursor != deixado_.cursor)) return;
    // Qt's own entering selects the whole text for these reasons; anything else that moves the
    // caret before the place is given back is the program's (a refusal shown as the keyboard
    // comes back selects what it refused), and stands.
    const bool qtSeleciona =
        razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason || razao == Qt::ShortcutFocusReason;
    deixado_.pendente = true;
    QTimer::singleShot(0, this, [this, agora, qtSeleciona, caixa = QPointer<QWidget>(caixa)] {
        deixado_.pendente = false;
        // Unless the keyboard went on, or the text changed since (another record shown).
        if (!caixa || !caixa->hasFocus() || caixa != CtPriWidget() || TextoDaCaixa(caixa) != deixado_.texto)
            return;
        const Lugar l = LugarDe(caixa);
        const bool intocado = l.cursor == agora.cursor && l.ancora == agora.ancora;
        const bool tudo =
            std::min(l.cursor, l.ancora) == 0 && std::max(l.cursor, l.ancora) == deixado_.texto.size();
        if (!intocado && !(qtSeleciona && tudo)) return;
        PoeLugar(caixa, {deixado_.cursor, deixado_.ancora});
    });
}

void FormataCampos::LostFocus() {
    ConfereDigitado();
    if (dataType_ != Check && dataType_ != Opcao && dataType_ != Bruto && FormatLostFocus && ctPri_) {
        const FormContract* form = FormDoWidget(CtPriWidget());
        const bool formata =
            EmGrade(CtPriWidget()) || !form || form->vgTipo() != 1 || form->vgSituacao() != 1;
        if (formata) {
            try {
                priVez_ = true;
                const QString formatado = FormatText(Text());
                priVez_ = false;
                if (formatado != Text()) EscreveControle(formatado);
                priVez_ = true;
                SetText(Text());
            } catch (const GErro&) {
                // The field keeps its text when it cannot be formatted.
            }
            priVez_ = false;
        }
    }
    if (ctShp_) AplicaForma(corSemFoco_, estiloSemFoco_);
    hasFocus_ = false;
}

void FormataCampos::ConfereDigitado() {
    if (!DigitadoSemLinha() || EmGrade(CtPriWidget())) return;
    QWidget* destino = QApplication::focusWidget();
    if (!destino || destino == CtPriWidget() || FormDoWidget(destino) != FormDoWidget(CtPriWidget())) return;
    if (ctx().shell && ctx().shell->BotoesSalvaCancela().value(1) == destino) return;
    try {
        if (!LeLinhaDoTexto() && dropDown_->ListCount() == 0)
            CaixaMensagem(AvisoSemLinha(), CAIXA_EXCLAMACAO, ctx().g_titulo);
    } catch (const GErro&) {
        // A list that cannot be read checks nothing: the field keeps what was typed.
    }
}

bool FormataCampos::DigitadoSemLinha() const {
    return ComLstExt() && !TextoLivre && SemValorAtual() && !Text().trimmed().isEmpty();
}

bool FormataCampos::TomaLinhaDoTexto() {
    if (!DigitadoSemLinha()) return true;
    try {
        return LeLinhaDoTexto();
    } catch (const GErro&) {
        return false;
    }
}

bool FormataCampos::LeLinhaDoTexto() {
    PreparaDropDown();
    dropDown_->ReBind();
    const int linha = dropDown_->LinhaDoCodigo(Text().trimmed());
    if (linha < 0) return false;
    dropDown_->SelecionaLinha(linha);
    dropDown_->PegaSelecao(false);
    return true;
}

bool FormataCampos::ConfereLinha() {
    if (TomaLinhaDoTexto()) return true;
    CaixaMensagem(AvisoSemLinha(), CAIXA_EXCLAMACAO, ctx().g_titulo);
    // As after a refused save: the keyboard in the field, its text selected, so typing replaces it.
    SetFocus();
    return false;
}

QString FormataCampos::AvisoSemLinha() const {
    const QString tabela =
        RetiraCaracteres(ClausulaSQL(source_, SQL_FROM), QStringLiteral("[]\""), -1).trimmed();
    return TextoSemLinha(tabela, Text().trimmed());
}

void FormataCampos::MouseDown() {
    searchBuffer_.clear();
    if (!listFields_.isEmpty()) {
        CarregaGMCale();
        dropDown_->MostraSelecao(true);
    }
}

void FormataCampos::ShowDropDown(QWidget* janela) {
    if (auto* d = qobject_cast<frmGMCale*>(janela)) {
        d->SetCtTransfer(this);
        d->Exibe();
    } else if (auto* c = qobject_cast<frmGMCalc*>(janela)) {
        c->SetCtTransfer(this);
        c->Exibe();
    }
}

void FormataCampos::BotClick(int indice, QWidget* vgBaseCt) {
    // The person's click on the field's button enters the field as a click into it does.
    if (ctPri_) ctPri_->SetFocus();
    for (int i = 0; i < 100 && !hasFocus_; ++i)
        ProcessaEventos();
    if (!hasFocus_) {
        // A field that cannot take the focus opens nothing this time.
        hasFocus_ = true;
        return;
    }
    if (SomenteLeitura()) return;
    try {
        // The field itself, or the frame that holds it; never a label beside it.
        QWidget* ancora = vgBaseCt ? vgBaseCt : CtPriWidget();
        if (!vgBaseCt && ctFdo_ && ctFdo_->Widget() && ctFdo_->Widget()->isAncestorOf(ancora))
            ancora = ctFdo_->Widget();
        if (!ancora) return;
        if (indice == 1 && !pesqSQL_.isEmpty())
            MostraPesquisa(ancora, vgBaseCt != nullptr);
        else if (indice == 0 && dataType_ == Data)
            MostraCalendario(ancora, vgBaseCt != nullptr);
        else if (indice == 0 && (dataType_ == Numero || dataType_ == NumeroRolagem))
            MostraCalculadora(ancora, vgBaseCt != nullptr);
        else if (indice == 2 && !listFields_.isEmpty())
            MostraLista(ancora, vgBaseCt != nullptr);
    } catch (const GErro&) {
        // A button that cannot open its window does nothing.
    }
}

void FormataCampos::MostraCalendario(QWidget* ancora, bool) {
    CarregaGMCale();
    const Ancora a = MedeAncora(ancora);
    const double largura = 1720, altura = 1545;
    const double left = std::max(0.0, a.x + a.largura - largura - 15);
    double top = a.y + a.altura + 15;
    if (top + altura > a.telaFundo) top = a.y - altura - 15;
    Posiciona(dropDown_, left, top, largura, altura);
    dropDown_->IniciaCale(frmGMCale::kCalendario);
    ShowDropDown(dropDown_);
    ProcessaEventos();
    GotFocus();
}

void FormataCampos::MostraCalculadora(QWidget* ancora, bool) {
    frmGMCalc* calc = frmGMCalc::Compartilhada();
    calc->Tag = Text() + QLatin1Char('|') + frmGMCalc::FormatoNumero(mask_.IntDigits, mask_.DecDigits);
    calc->SetCtTransfer(this);
    calc->IniciaCalc();
    const Ancora a = MedeAncora(ancora);
    const double largura = calc->width() * Px(), altura = calc->height() * Py();
    const double left = std::max(0.0, a.x + a.largura - largura - 15);
    double top = a.y + a.altura + 15;
    if (top + altura > a.telaFundo) top = a.y - altura - 15;
    calc->move(int(left / Px()), int(top / Py()));
    ShowDropDown(calc);
    ProcessaEventos();
    GotFocus();
}

void FormataCampos::MostraLista(QWidget* ancora, bool) {
    PreparaDropDown();
    frmGMCale* dd = dropDown_;
    const bool codigo = ComLstExt();
    if (codigo) {
        dd->IniciaCale(frmGMCale::kListaCodigo);
        if (dd->AutoRebind)
            dd->ReBind();
        else
            dd->Remonta();
        if (!Text().isEmpty()) dd->SearchListBox(Text().section(ctx().g_sep_campos, 0, 0), false);
    } else {
        dd->IniciaCale(frmGMCale::kListaSimples);
    }
    const int linhas = dd->ListCount();
    if (linhas <= 0) return;

    // Under its own field (above it when the screen ends first), at least as wide as the field
    // and its list button and as wide as every column's widest text, up to eight rows whole, all
    // of it on the screen. The grid fills the window but its last pixel row and column.
    QTableWidget* g = dd->grdListaG;
    const QRect tela = ancora->screen() ? ancora->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint origem = ancora->mapToGlobal(QPoint(0, 0));
    int largura = ancora->width();
    if (ancora == CtPriWidget() && ctBot_[2])
        if (QWidget* b = ctBot_[2]->Widget(); b && b->isVisible())
            largura = std::max(largura, b->mapToGlobal(QPoint(b->width(), 0)).x() - origem.x());
    const int barraV = linhas > kLinhasDaLista ? g->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int bordas = 2 * g->frameWidth() + 1;
    g->resizeColumnsToContents();
    const int colunas = int(std::ceil(FimDasColunas(g) / Px()));
    largura = std::min(std::max(largura, colunas + barraV + bordas), tela.width());
    if (!codigo) g->setColumnWidth(0, std::max(1, largura - barraV - bordas));
    // A code list wider than its columns (its field is) gives the rest to its last column:
    // no empty strip beside the columns.
    int ocupada = 0, ultima = -1;
    for (int c = 0; c < g->columnCount(); ++c)
        if (!g->isColumnHidden(c)) {
            ocupada += g->columnWidth(c);
            ultima = c;
        }
    if (codigo && ultima >= 0 && largura - barraV - bordas > ocupada)
        g->setColumnWidth(ultima, g->columnWidth(ultima) + largura - barraV - bordas - ocupada);
    int linhasMostradas = 0;
    for (int r = 0; r < std::min(linhas, kLinhasDaLista); ++r) linhasMostradas += g->rowHeight(r);
    const int cabecalho = g->horizontalHeader()->isHidden() ? 0 : g->horizontalHeader()->height();
    // Columns wider than the screen leave a horizontal scroll bar under the rows.
    const int barraH =
        largura < colunas + barraV + bordas ? g->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int altura = std::min(linhasMostradas + cabecalho + bordas + barraH, tela.height());
    int x = std::min(origem.x(), tela.right() + 1 - largura);
    int y = origem.y() + ancora->height();
    if (y + altura > tela.bottom() + 1) y = origem.y() - altura;
    x = std::max(x, tela.left());
    y = std::clamp(y, tela.top(), tela.bottom() + 1 - altura);
    dd->setGeometry(x, y, largura, altura);
    ProcessaEventos();
    ShowDropDown(dd);
    GotFocus();
}

void FormataCampos::MostraPesquisa(QWidget* ancora, bool) {
    if (PesqModoAbertura == 2) {
        // Kept for the field's next searches; a window the user closed is made anew.
        pesquisa_ = frmBrowse::PesquisaCampo(this, pesquisa_);
        return;
    }
    if (PesqModoAbertura != 1) return;
    CarregaGMCale();
    frmGMCale* dd = dropDown_;
    dd->IniciaCale(frmGMCale::kPesquisa);
    dd->Remonta();
    QTableWidget* g = dd->grdListaG;
    const Ancora a = MedeAncora(ancora);
    double b = FimDasColunas(g) + 4 * Px();
    const FieldControl* base = ctFdo_ ? ctFdo_.get() : ctPri_.get();
    if (base) {
        const double larguraForm = base->LarguraParent(), esquerda = base->Left().value_or(0);
        if (larguraForm != 0 && b > larguraForm - esquerda)
            b = larguraForm - esquerda;
        else if (base->Width().value_or(0) > b)
            b = base->Width().value_or(0);
    }
    const double largura = b + 3 * Px();
    const int linhas = std::min(dd->ListCount() + 1, 8);
    const double altura = linhas * g->verticalHeader()->defaultSectionSize() * Py() + 30 * Py() +
                          g->horizontalHeader()->height() * Py();
    double left = a.x;
    double top = a.y + a.altura + Py();
    if (top + altura > a.telaFundo) top = a.y - altura - Py();
    if (left + largura > a.telaLargura) left = a.telaLargura - largura;
    if (left < 0) left = 0;
    Posiciona(dd, left, top, largura, altura);
    ProcessaEventos();
    ShowDropDown(dd);
    GotFocus();
    ProcessaEventos();
    g->setFocus();
}

} // namespace zorv
