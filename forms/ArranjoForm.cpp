/*
 * Builds the field frames of record forms. MolduraCampos puts a QGridLayout in a group box: column
 * 0 holds the first label of each row, and the stretching column 1 holds a horizontal box of
 * fields, buttons and later pairs, closed by a stretch so fields keep their own width. Campo and
 * Controle add to the current row, Linha closes that row, and Largo gives a control a full-width
 * row. Campo flags line edits, and LarguraPelaMascara later fixes a flagged field's width from the
 * sample text Modelo builds out of its controller's mask, size or value list. The free functions
 * cover overlapping labels, field buttons, tab order, grid column widths and memo heights.
 */
#include "ArranjoForm.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GListV.h"
#include "GListVLista.h"
#include "Twips.h"
#include "RecursosFigura.h"

namespace zorv {

namespace {

// Dynamic property set by MarcaLarguraPelaMascara and read by LarguraPelaMascara; only fields
// carrying it are resized.
const char* const kPropriedadeLargura = "zorvLarguraPelaMascara";
constexpr int kLarguraTexto = 30;  // a text field of unknown size
constexpr int kLarguraNumero = 12; // a number without a mask
constexpr int kLarguraMaxima = 36; // no field shows more characters (it scrolls)
constexpr int kLarguraMinima = 3;
constexpr int kFiguraLista = 3;
constexpr int kFiguraCalculadora = 5;

// The characters a field shows: a fixed mask as it stands, else its size or its list.
QString Modelo(const FormataCampos& c) {
    const QString mascara = c.Mask();
    // A mask holding '@' is no fixed pattern and falls through to the size rules; a mask
    // "99/99/9999" becomes "00/00/0000".
    if (!mascara.isEmpty() && !mascara.contains(u'@')) {
        QString t = mascara;
        for (QChar& ch : t)
            if (ch == u'9' || ch == u'#') ch = u'0';
        return t;
    }
    int n = c.MaxLength();
    // A value list counts only when the field has no size and no source.
    if (n <= 0 && !c.ListFields().isEmpty() && c.Source().isEmpty()) {
        QString maior;
        for (const QString& item : c.ListFields().split(u'|'))
            if (item.size() > maior.size()) maior = item;
        // Two 'M's are added to the longest entry, so "A|BB|CCC" gives "CCCMM".
        return maior + QStringLiteral("MM");
    }
    if (n <= 0) n = c.DataType() == FormataCampos::Numero || c.DataType() == FormataCampos::NumeroRolagem ? kLarguraNumero
                 : c.DataType() == FormataCampos::Data                                                        ? 10
                                                                                                                : kLarguraTexto;
    // The count is clamped: size 50 gives 36 X's, size 2 gives 3.
    return QString(std::clamp(n, kLarguraMinima, kLarguraMaxima), u'X');
}

} // namespace

MolduraCampos::MolduraCampos(QWidget* dono, const QString& titulo) : caixa_(new QGroupBox(titulo, dono)) {
    grade_ = new QGridLayout(caixa_);
    grade_->setHorizontalSpacing(6);
    grade_->setVerticalSpacing(4);
    grade_->setColumnStretch(1, 1);
}

MolduraCampos& MolduraCampos::Linha() {
    // A row is left only when it holds something, so repeated calls never open empty rows.
    if (pares_ > 0 || resto_) ++linha_;
    pares_ = 0;
    resto_ = nullptr;
    return *this;
}

QHBoxLayout* MolduraCampos::Resto() {
    if (!resto_) {
        resto_ = new QHBoxLayout;
        resto_->setSpacing(6);
        // This stretch stays last because every insert goes at count − 1, and it keeps the fields
        // at their own width rather than spread.
        resto_->addStretch(1);
        grade_->addLayout(resto_, linha_, 1);
    }
    return resto_;
}

MolduraCampos& MolduraCampos::Campo(QWidget* rotulo, QWidget* controle, const QList<QWidget*>& botoes) {
    QHBoxLayout* linha = Resto();
    const int fim = linha->count() - 1; // before the stretch
    int pos = fim;
    if (pares_ == 0) {
        // The row's first label goes in grid column 0, which aligns first labels across rows;
        // later labels sit inline after 8 pixels.
        if (rotulo) grade_->addWidget(rotulo, linha_, 0);
    } else if (rotulo) {
        linha->insertSpacing(pos++, 8);
        linha->insertWidget(pos++, rotulo);
    }
    if (controle) {
        // Flagging here lets LarguraPelaMascara size the field later, once its controller is
        // defined.
        MarcaLarguraPelaMascara(controle);
        linha->insertWidget(pos++, controle);
    }
    for (QWidget* b : botoes)
        if (b) linha->insertWidget(pos++, b);
    ++pares_;
    return *this;
}

MolduraCampos& MolduraCampos::Controle(QWidget* controle) {
    QHBoxLayout* linha = Resto();
    if (pares_ > 0) linha->insertSpacing(linha->count() - 1, 8);
    linha->insertWidget(linha->count() - 1, controle);
    ++pares_;
    return *this;
}

MolduraCampos& MolduraCampos::Largo(QWidget* controle, bool cresce) {
    Linha();
    // The control spans both columns on a row of its own. Linha has already reset pares_ and
    // resto_, so the Linha call after this ++linha_ does not skip another row.
    grade_->addWidget(controle, linha_, 0, 1, 2);
    if (cresce) grade_->setRowStretch(linha_, 1);
    ++linha_;
    return *this;
}

void MarcaLarguraPelaMascara(QWidget* controle) {
    // Only line edits are flagged; other controls keep their own size.
    if (qobject_cast<QLineEdit*>(controle)) controle->setProperty(kPropriedadeLargura, true);
}

void LarguraPelaMascara(FormataCampos& campo) {
    auto* texto = qobject_cast<QLineEdit*>(campo.CtPriWidget());
    if (!texto || !texto->property(kPropriedadeLargura).toBool()) return;
    const QFontMetrics fm(texto->font());
    QStyleOptionFrame opcao;
    opcao.initFrom(texto);
    // A frameless edit gets no frame width in the style option.
    opcao.lineWidth =
        texto->hasFrame() ? texto->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, texto) : 0;
    // Inside its frame a line edit keeps two pixels each side of the text, one for the caret and
    // the font's overhangs; less and it scrolls its longest value, hiding the first character.
    const QMargins margens = texto->textMargins();
    // Content width is the sample's advance, two pixels each side, one for the caret, any negative
    // bearings and the text margins; sizeFromContents then adds the style's frame.
    const int conteudo = fm.horizontalAdvance(Modelo(campo)) + 2 * 2 + 1 + std::max(0, -fm.minLeftBearing()) +
                         std::max(0, -fm.minRightBearing()) + margens.left() + margens.right();
    texto->setFixedWidth(
        texto->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(conteudo, fm.height()), texto)
            .width());
}

QWidget* RotulosNoMesmoLugar(QWidget* dono, const QList<QWidget*>& rotulos) {
    auto* lugar = new QWidget(dono);
    auto* pilha = new QGridLayout(lugar);
    pilha->setContentsMargins(0, 0, 0, 0);
    // Every label shares cell (0,0), so all of them overlap in one place; zero margins keep the
    // widget the size of a label.
    for (QWidget* r : rotulos)
        pilha->addWidget(r, 0, 0);
    return lugar;
}

QPushButton* BotaoDeCampo(QWidget* dono, const QString& nome, int indice, bool data) {
    auto* botao = new QPushButton(dono);
    botao->setObjectName(nome);
    // Buttons take no focus, so tabbing goes from field to field.
    botao->setFocusPolicy(Qt::NoFocus);
    if (indice == BotaoCampoProcura) {
        botao->setText(QStringLiteral("P"));
    } else {
        // Index 0 on a non-date field gets the calculator picture; every other non-search button,
        // including index 0 on a date, gets the list picture.
        const int figura = indice == BotaoCampoCalculadora && !data ? kFiguraCalculadora : kFiguraLista;
        botao->setIcon(QIcon(CarregaResPicture(figura)));
    }
    botao->setFixedSize(22, 22);
    return botao;
}

void OrdemDeTabulacao(const QList<QWidget*>& controles) {
    QWidget* anterior = nullptr;
    for (QWidget* w : controles) {
        // Null entries are skipped without breaking the chain, so the controls around them are
        // still linked.
        if (!w) continue;
        if (anterior) QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

void ColunasComTituloInteiro(GListV& grade) {
    GListVLista* lista = grade.Lista();
    if (!lista) return;
    // Columns are numbered from 1 up to Count().
    for (int i = 1; i <= grade.Columns().Count(); ++i) {
        const GColumn* c = grade.Columns().Item(i);
        if (!c || c->Hidden() || c->Title().isEmpty()) continue;
        const int titulo = lista->LarguraDoTitulo(c->Title());
        // Columns are only widened; a column already wider than its title keeps its width.
        if (grade.ColumnWidth(i) < titulo) grade.SetColumnWidth(i, titulo);
    }
}

void AlturaDeMemo(QWidget* memo, int linhas) {
    // Example: 16-pixel line spacing and 3 lines give a minimum of 58.
    memo->setMinimumHeight(QFontMetrics(memo->font()).lineSpacing() * linhas + 10);
}

} // namespace zorv
