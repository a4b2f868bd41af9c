/*
 * A borderless popup that a field opens to pick a value, in one of the modes held in OqMostrar: a
 * simple list of tab-separated rows, a code list read from the field's data source, a search grid
 * over a statement of the field, or a month calendar. The field registers through SetCtTransfer,
 * sets columns with AddField, SetOrder and UpdateFieldsAlias, and calls IniciaCale with the mode.
 * List data are read through the field's DataBase into colunasLidas_ and linhas_ and drawn into
 * grdListaG by PreencheGrade. A choice goes back through PegaSelecao or CliqueCalendario, typing
 * in the grid searches the first column, and deactivation closes the window and calls the field's
 * LostFocus.
 */
#include "frmGMCale.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QtDebug>
#include <algorithm>

#include "CampoTransferencia.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "Cores.h"
#include "GErro.h"
#include "Numeros.h"
#include "Relogio.h"
#include "TeclasVK.h"
#include "Textos.h"
#include "Titulos.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

int PxGMCale(int twips) {
    return twips / TwipsPorPixelX();
}
int PyGMCale(int twips) {
    return twips / TwipsPorPixelY();
}

// The grid's incremental search compares with accents folded and case ignored.
QString Dobra(const QString& texto) {
    // Each accented letter in de has its plain lower-case letter at the same place in para, so
    // "Ção" becomes "cao" and then "CAO".
    static const QString de = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïòóôõöùúûü");
    static const QString para = QStringLiteral("aaaaaceeeeiiiiooooouuuuaaaaaceeeeiiiiooooouuuu");
    QString r = texto;
    for (QChar& c : r) {
        const qsizetype i = de.indexOf(c);
        if (i >= 0) c = para.at(i);
    }
    return r.toUpper();
}

bool MesmoValor(const QVariant& a, const QVariant& b) {
    // A date key is met by its date in any form: a date variant or its stored text.
    if (EhData(a) || EhData(b)) {
        const auto data = [](const QVariant& v) {
            return EhData(v) ? DataDoVariant(v) : VbDate::DeTexto(v.toString());
        };
        const auto x = data(a), y = data(b);
        return x && y && *x == *y;
    }
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    // Numbers come before text: "007" and 7 both convert to 7 and are equal, while values that do
    // not both convert compare as text, ignoring case.
    if (okA && okB) return x == y;
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) == 0;
}

// The field type a column of the built-in dictionary is shown as.
int TipoDoDicionario(const QString& nome) {
    const QString letra = TituloDoCampo(nome, 2).toUpper();
    if (letra == QLatin1String("N") || letra == QLatin1String("I")) return 1;
    if (letra == QLatin1String("D")) return 2;
    if (letra == QLatin1String("M")) return 4;
    if (letra == QLatin1String("L")) return 5;
    return 0;
}

QString SemColchetesGMCale(QString nome) {
    // One pair of outer brackets goes after trimming: " [Nome] " becomes "Nome", and a name with a
    // single bracket stays as it is.
    nome = nome.trimmed();
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

QStringList NomesGMCale(const QString& lista) {
    // "a; b;;c" gives "a", "b" and "c"; blank entries are dropped.
    QStringList r;
    for (const QString& n : lista.split(QLatin1Char(';')))
        if (!n.trimmed().isEmpty()) r << n.trimmed();
    return r;
}

} // namespace

frmGMCale::frmGMCale(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmGMCale"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(PxGMCale(1720), PyGMCale(1545)); // the size a field gives it before placing it

    grdListaG = new QTableWidget(this);
    grdListaG->setObjectName(QStringLiteral("grdListaG"));
    grdListaG->verticalHeader()->hide();
    grdListaG->verticalHeader()->setDefaultSectionSize(PyGMCale(300));
    grdListaG->horizontalHeader()->setHighlightSections(false);
    grdListaG->horizontalHeader()->setFixedHeight(PyGMCale(30));
    grdListaG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdListaG->setSelectionMode(QAbstractItemView::SingleSelection);
    grdListaG->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdListaG->setShowGrid(false);
    grdListaG->setAlternatingRowColors(true);
    grdListaG->setFrameShape(QFrame::Box);
    QPalette p = grdListaG->palette();
    p.setColor(QPalette::AlternateBase, ResolveCor(14737632));
    grdListaG->setPalette(p);
    // The filter sends the grid's key presses to TeclaDaGrade before the grid acts on them.
    grdListaG->installEventFilter(this);
    // The grid stays hidden until showEvent finds a list mode.
    grdListaG->hide();
    connect(grdListaG, &QTableWidget::cellClicked, this, [this](int linha, int) {
        // A click on any row takes it and closes the window.
        if (linha >= 0) PegaSelecao(true);
    });

    // txtSele lays the typed prefix over the selected row during a search, in the highlight
    // colours.
    txtSele = new QLabel(this);
    txtSele->setObjectName(QStringLiteral("txtSele"));
    txtSele->setAutoFillBackground(true);
    QPalette ps = txtSele->palette();
    ps.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    ps.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    txtSele->setPalette(ps);
    txtSele->hide();
}

frmGMCale::~frmGMCale() = default;

CampoTransferencia* frmGMCale::CtTransfer() const {
    return campoVivo_ ? campo_ : nullptr;
}

void frmGMCale::SetCtTransfer(CampoTransferencia* campo) {
    campo_ = campo;
    campoVivo_ = campo ? campo->Sentinela() : nullptr;
}

void frmGMCale::SetOrder(const QString& NewOrder) {
    QStringList partes;
    for (const QString& nome : NomesGMCale(NewOrder)) {
        // "Nome;Valor-" gives the ColocaColchetes forms of Nome and Valor joined by ", ", the
        // second followed by " DESC"; a trailing "-" marks a descending key. The text becomes
        // ConsultaCodigo's OrderBy.
        if (nome.endsWith(QLatin1Char('-')))
            partes << ColocaColchetes(nome.chopped(1).trimmed()) + QStringLiteral(" DESC");
        else
            partes << ColocaColchetes(nome);
    }
    ordem_ = partes.join(QStringLiteral(", "));
}

bool frmGMCale::EhCampoCodigo() const {
    const CampoTransferencia* c = CtTransfer();
    // Both tests need ListFields; a bound column makes a code field, and its absence a simple
    // list.
    return c && !c->BoundColumn().isEmpty() && !c->ListFields().isEmpty();
}

bool frmGMCale::EhListaSimples() const {
    const CampoTransferencia* c = CtTransfer();
    return c && !c->ListFields().isEmpty() && c->BoundColumn().isEmpty();
}

void frmGMCale::Exibe() {
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

// --- Modes ----------------------------------------------------------------------------------

void frmGMCale::IniciaCale(int modo) {
    // The old mode is kept so PreparaModo can tell whether the loaded data belong to another mode.
    modoAnterior_ = OqMostrar;
    OqMostrar = static_cast<short>(modo);
    CampoTransferencia* campo = CtTransfer();
    if (modo == kPesquisa) {
        const bool linha = campo && !campo->PesqFieldCapture().isEmpty();
        // Whole rows are selected only when the field names a capture column; otherwise single
        // cells, because PegaSelecao then takes the value of the current column.
        grdListaG->setSelectionBehavior(linha ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
        grdListaG->horizontalHeader()->setFixedHeight(17);
        grdListaG->setShowGrid(true);
        grdListaG->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else if (modo == kListaSimples || modo == kListaCodigo) {
        // The code list gets a header 255 twips high, the simple list one of 30.
        grdListaG->horizontalHeader()->setFixedHeight(PyGMCale(modo == kListaCodigo ? 255 : 30));
        grdListaG->setShowGrid(true);
        grdListaG->setFrameShape(QFrame::Box);
        grdListaG->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    if (ModoLista()) {
        // In a list mode the grid fills the window, one pixel short on each axis for the frame.
        grdListaG->setGeometry(0, 0, std::max(1, width() - 1), std::max(1, height() - 1));
    } else if (modo == kCalendario) {
        // A field without a date opens on today's month.
        QDate d = Hoje();
        if (campo)
            if (const auto lida = CDate(campo->Text())) d = lida->Data();
        PintaCalendario(d.month(), d.year());
        // Both month buttons start drawn raised.
        DesenhaBotao(0, 0);
        DesenhaBotao(1, 0);
        grdListaG->hide();
    }
}

void frmGMCale::PreparaModo() {
    // Going from one list mode to another drops the columns and rows of the old one.
    const bool eraLista = modoAnterior_ >= kListaSimples && modoAnterior_ <= kPesquisa;
    // Only a change between two list modes drops the data; reopening the same mode keeps what was
    // read, and lida_ false makes the next open read again.
    if (eraLista && modoAnterior_ != OqMostrar) {
        colunas_.clear();
        colunasLidas_.clear();
        linhas_.clear();
        grdListaG->setRowCount(0);
        grdListaG->setColumnCount(0);
        lida_ = false;
        pedida_ = aberta_ = {};
    }
    modoAnterior_ = OqMostrar;
}

ConsultaLista frmGMCale::ConsultaCodigo() const {
    const CampoTransferencia* campo = CtTransfer();
    ConsultaLista c;
    if (!campo) return c;
    // With Filter "a = 1 OR b = 2" and RelationValue "c = 3" the condition is "(a = 1 OR b = 2)
    // AND (c = 3)"; either one alone is used bare.
    const QString f = campo->Filter().trimmed(), r = campo->RelationValue().trimmed();
    // Each condition in its own parentheses, so an OR inside one cannot swallow the other.
    c.Where = f.isEmpty()   ? r
              : r.isEmpty() ? f
                            : QStringLiteral("(") + f + QStringLiteral(") AND (") + r + QStringLiteral(")");
    c.Source = campo->Source();
    c.SelectColumns = selectList_;
    c.OrderBy = ordem_;
    return c;
}

void frmGMCale::OpenList() {
    CampoTransferencia* campo = CtTransfer();
    if (!campo) return;
    PreparaModo();
    // The search grid is read afresh on every open from PesqSQLExpression. The code list is read
    // only when never read, when it was read for one key, or when its query differs from the last
    // one asked. A simple list is not read here; its rows come through AdicionaItem.
    if (OqMostrar == kPesquisa) {
        ConsultaLista c;
        c.Source = campo->PesqSQLExpression();
        Le(c);
    } else if (OqMostrar == kListaCodigo) {
        const ConsultaLista c = ConsultaCodigo();
        if (!lida_ || restrita_ || !(c == pedida_)) Le(c);
    }
}

void frmGMCale::Le(const ConsultaLista& consulta, const QVariant& chave) {
    // pedida_ keeps the query as asked and aberta_ the one actually run, which differs when a key
    // restricts it; OpenList and SelecionaItem compare with pedida_.
    pedida_ = consulta;
    lida_ = true;
    // One key while a record loads: the rest of the list is read when it drops down.
    restrita_ = chave.isValid() && CtTransfer();
    aberta_ = restrita_ ? ComChave(consulta, chave) : consulta;
    // Codes known to be missing are forgotten on each new read.
    ausentes_.clear();
    LeFonte(aberta_, colunasLidas_, linhas_);
    PreencheGrade();
}

ConsultaLista frmGMCale::ComChave(const ConsultaLista& consulta, const QVariant& chave) const {
    ConsultaLista c = consulta;
    const CampoTransferencia* campo = CtTransfer();
    // The key goes in Valores as a parameter and is never put into the statement text.
    const QString cond = QStringLiteral("[") + SemColchetesGMCale(campo ? campo->BoundColumn() : QString()) +
                         QStringLiteral("] = ?");
    c.Where = consulta.Where.isEmpty()
                  ? cond
                  : QStringLiteral("(") + consulta.Where + QStringLiteral(") AND ") + cond;
    c.Valores = {chave};
    return c;
}

bool frmGMCale::LeFonte(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas) {
    // Returns false with both lists empty when there is no field, no data source or no Source, or
    // when the source throws a GErro, which is logged and not passed on.
    colunas.clear();
    linhas.clear();
    const CampoTransferencia* campo = CtTransfer();
    FonteListaValores* fonte = campo ? campo->DataBase() : nullptr;
    if (!fonte || consulta.Source.trimmed().isEmpty()) return false;
    try {
        fonte->Le(consulta, colunas, linhas);
        return true;
    } catch (const GErro& e) {
        qWarning().noquote() << "frmGMCale:" << e.what();
        colunas.clear();
        linhas.clear();
        return false;
    }
}

int frmGMCale::IndiceColuna(const QString& nome) const {
    // A name match among the columns actually read comes first. A match by position in campos_
    // counts only when that many columns were read: the second configured field maps to index 1
    // only if colunasLidas_ has at least two entries.
    const QString n = SemColchetesGMCale(nome);
    for (qsizetype i = 0; i < colunasLidas_.size(); ++i)
        if (QString::compare(colunasLidas_.at(i), n, Qt::CaseInsensitive) == 0) return int(i);
    // Columns the engine named otherwise are found by their place in the select list.
    for (size_t i = 0; i < campos_.size(); ++i)
        if (QString::compare(campos_[i].nome, n, Qt::CaseInsensitive) == 0)
            return int(i) < colunasLidas_.size() ? int(i) : -1;
    return -1;
}

QString frmGMCale::FormataValor(const QVariant& valor, const Coluna& coluna) const {
    const CampoTransferencia* campo = CtTransfer();
    // The served field's FormatField is used; without a field, the static default formatting.
    return campo ? campo->FormatField(valor, coluna.mascara, coluna.tipo)
                 : CampoTransferencia::FormataPadrao(valor, coluna.mascara, coluna.tipo);
}

void frmGMCale::PreencheGrade() {
    // The search grid shows every column the statement returned, titled from the dictionary; the
    // list modes show the configured fields.
    if (OqMostrar == kPesquisa) {
        colunas_.clear();
        for (const QString& nome : colunasLidas_)
            colunas_.push_back({nome, nome, TipoDoDicionario(nome), TituloDoCampo(nome, 1), false});
    } else {
        colunas_ = campos_;
    }
    grdListaG->clear();
    grdListaG->setColumnCount(int(colunas_.size()));
    QStringList titulos;
    for (const Coluna& c : colunas_)
        titulos << c.titulo;
    grdListaG->setHorizontalHeaderLabels(titulos);
    for (size_t c = 0; c < colunas_.size(); ++c)
        grdListaG->setColumnHidden(int(c), colunas_[c].oculta);
    grdListaG->setRowCount(int(linhas_.size()));
    const std::vector<int> indices = IndicesDasColunas();
    for (int l = 0; l < linhas_.size(); ++l)
        PreencheLinha(l, indices);
    // Columns are sized to their contents only after a read with a source.
    if (!aberta_.Source.trimmed().isEmpty()) grdListaG->resizeColumnsToContents();
}

// One index per displayed column, -1 where not found, worked out once per fill rather than per
// row.
std::vector<int> frmGMCale::IndicesDasColunas() const {
    std::vector<int> indices;
    for (const Coluna& c : colunas_)
        indices.push_back(IndiceColuna(c.nome));
    return indices;
}

void frmGMCale::PreencheLinha(int linha, const std::vector<int>& indices) {
    for (size_t c = 0; c < colunas_.size() && c < indices.size(); ++c) {
        const int i = indices[c];
        // A missing column or a short row gives an empty variant, formatted like any other value.
        const QVariant v = i >= 0 && i < linhas_.at(linha).size() ? linhas_.at(linha).at(i) : QVariant();
        grdListaG->setItem(linha, int(c), new QTableWidgetItem(FormataValor(v, colunas_[c])));
    }
}

int frmGMCale::LinhaNaLista(const QVariant& codigo) const {
    const CampoTransferencia* campo = CtTransfer();
    // Without a field, or with a code that has no value, nothing matches.
    if (!campo || SemValor(codigo)) return -1;
    // Codes compare as numbers when both are: a code typed short meets its row.
    for (int l = 0; l < linhas_.size(); ++l)
        if (MesmoValor(ValorLinha(l, campo->BoundColumn()), codigo)) return l;
    return -1;
}

// Looks first among the rows already loaded, then asks the source for that one code. A code of
// digits shorter than a mask made only of "9" is padded with zeros to the mask's length: mask
// "99999" and typed "42" look up "00042".
int frmGMCale::LinhaDoCodigo(const QVariant& codigo) {
    const int linha = LinhaNaLista(codigo);
    const CampoTransferencia* campo = CtTransfer();
    if (linha >= 0 || !campo || SemValor(codigo)) return linha;
    QVariant procurado = codigo;
    const QString texto = codigo.toString().trimmed();
    const FonteListaValores* fonte = campo->DataBase();
    const QString mascara = fonte ? fonte->MascaraColuna(ClausulaSQL(campo->Source(), SQL_FROM),
                                                         SemColchetesGMCale(campo->BoundColumn()))
                                  : QString();
    const bool digitos =
        !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
    if (digitos && !mascara.isEmpty() && mascara.count(u'9') == mascara.size() &&
        texto.size() < mascara.size())
        procurado = texto.rightJustified(mascara.size(), QLatin1Char('0'));
    return LeCodigo(procurado);
}

int frmGMCale::LeCodigo(const QVariant& codigo) {
    const QString marca = codigo.toString().toUpper();
    // ausentes_ holds codes, as upper-case text, that the source did not return, so a repeated
    // miss costs no second query until Le clears it.
    if (ausentes_.contains(marca)) return -1;
    ConsultaLista c = ComChave(ConsultaCodigo(), codigo);
    // Ordering is dropped, since at most one row is used.
    c.OrderBy.clear();
    QStringList colunas;
    QList<QVariantList> linhas;
    if (!LeFonte(c, colunas, linhas)) return -1;
    // A row whose columns differ from those already loaded could not sit under the same grid
    // columns, so it is treated as missing.
    if (linhas.isEmpty() || (!colunasLidas_.isEmpty() && colunas != colunasLidas_)) {
        ausentes_.insert(marca);
        return -1;
    }
    colunasLidas_ = colunas;
    // Only the first row returned is appended, at the end of the list.
    linhas_ << linhas.first();
    const int linha = int(linhas_.size()) - 1;
    // With no grid columns yet the whole grid is built; otherwise only the new row is added.
    if (grdListaG->columnCount() == 0) {
        PreencheGrade();
    } else {
        grdListaG->setRowCount(linha + 1);
        PreencheLinha(linha, IndicesDasColunas());
    }
    return linha;
}

QVariant frmGMCale::ValorLinha(int linha, const QString& coluna) const {
    if (linha < 0 || linha >= linhas_.size()) return {};
    const int i = IndiceColuna(coluna);
    return i >= 0 && i < linhas_.at(linha).size() ? linhas_.at(linha).at(i) : QVariant();
}

QString frmGMCale::TextoMostrado(int linha) const {
    const CampoTransferencia* campo = CtTransfer();
    if (!campo) return {};
    // Joins the formatted values of the field's ShowFields with the context's field separator. A
    // name among the configured fields uses that field's mask, type and title, the last match
    // winning; any other gets a dictionary-built column with no mask.
    QStringList partes;
    for (const QString& nome : NomesGMCale(campo->ShowFields())) {
        Coluna coluna{SemColchetesGMCale(nome),
                      {},
                      TipoDoDicionario(SemColchetesGMCale(nome)),
                      TituloDoCampo(SemColchetesGMCale(nome), 1),
                      false};
        for (const Coluna& c : campos_)
            if (QString::compare(c.nome, coluna.nome, Qt::CaseInsensitive) == 0) coluna = c;
        partes << FormataValor(ValorLinha(linha, nome), coluna);
    }
    return partes.join(ctx().g_sep_campos);
}

// --- Fields of the list ---------------------------------------------------------------------

void frmGMCale::AddField(const QString& vgFieldName, bool vgHideField) {
    // campos_, the select list used as SelectColumns, and a grid column titled with the bare name
    // are kept in step; UpdateFieldsAlias may later replace the title.
    const QString nome = SemColchetesGMCale(vgFieldName);
    campos_.push_back({nome, nome, TipoDoDicionario(nome), TituloDoCampo(nome, 1), vgHideField});
    if (!selectList_.isEmpty()) selectList_ += QStringLiteral(", ");
    selectList_ += ColocaColchetes(nome);
    const int c = grdListaG->columnCount();
    grdListaG->setColumnCount(c + 1);
    grdListaG->setHorizontalHeaderItem(c, new QTableWidgetItem(nome));
    grdListaG->setColumnHidden(c, vgHideField);
}

void frmGMCale::ClearFields() {
    campos_.clear();
    colunas_.clear();
    selectList_.clear();
    grdListaG->setColumnCount(0);
}

void frmGMCale::UpdateFieldsAlias() {
    const CampoTransferencia* campo = CtTransfer();
    // Titles come from the data source for the table in the FROM clause of Source; a field without
    // a title keeps its name.
    if (!campo || selectList_.isEmpty() || campo->Source().isEmpty() || !campo->DataBase()) return;
    const QString tabela = SemColchetesGMCale(ClausulaSQL(campo->Source(), SQL_FROM));
    for (size_t i = 0; i < campos_.size(); ++i) {
        const QString titulo = campo->DataBase()->TituloColuna(tabela, campos_[i].nome);
        if (titulo.isEmpty()) continue;
        campos_[i].titulo = titulo;
        if (int(i) < grdListaG->columnCount())
            grdListaG->setHorizontalHeaderItem(int(i), new QTableWidgetItem(titulo));
    }
    // In the code list the displayed columns are copied again so they carry the new titles.
    if (OqMostrar == kListaCodigo) colunas_ = campos_;
}

// --- Rows -----------------------------------------------------------------------------------

void frmGMCale::AdicionaItem(const QString& item) {
    // A row is tab-separated text, one cell per part; the grid gains columns when a row has more
    // parts. linhas_ is not touched, so such rows have no stored values.
    const QStringList colunas = item.split(QLatin1Char('\t'));
    if (grdListaG->columnCount() < colunas.size()) grdListaG->setColumnCount(int(colunas.size()));
    const int linha = grdListaG->rowCount();
    grdListaG->insertRow(linha);
    for (int c = 0; c < colunas.size(); ++c)
        grdListaG->setItem(linha, c, new QTableWidgetItem(colunas.at(c)));
}

void frmGMCale::RemoveItem(int linha) {
    if (linha < 0 || linha >= grdListaG->rowCount()) return;
    grdListaG->removeRow(linha);
    // linhas_ is shortened only when it holds that row, since rows from AdicionaItem have no entry
    // there.
    if (linha < linhas_.size()) linhas_.removeAt(linha);
}

void frmGMCale::LimpaItens() {
    grdListaG->setRowCount(0);
    linhas_.clear();
}

int frmGMCale::ListCount() const {
    return grdListaG->rowCount();
}

QString frmGMCale::List(int linha) const {
    if (linha < 0 || linha >= grdListaG->rowCount()) return {};
    QStringList partes;
    // Hidden columns are skipped, so the result is the visible cells joined by tabs, the form
    // AdicionaItem takes.
    for (int c = 0; c < grdListaG->columnCount(); ++c) {
        if (grdListaG->isColumnHidden(c)) continue;
        const QTableWidgetItem* item = grdListaG->item(linha, c);
        partes << (item ? item->text() : QString());
    }
    return partes.join(QLatin1Char('\t'));
}

void frmGMCale::SelecionaLinha(int linha) {
    // An index out of range clears both the selection and the current cell.
    if (linha < 0 || linha >= grdListaG->rowCount()) {
        grdListaG->clearSelection();
        grdListaG->setCurrentItem(nullptr);
        return;
    }
    // The current column is kept, or the first when there is none.
    const int coluna = std::max(0, grdListaG->currentColumn());
    grdListaG->setCurrentCell(linha, coluna);
    if (grdListaG->selectionBehavior() == QAbstractItemView::SelectRows) grdListaG->selectRow(linha);
    if (QTableWidgetItem* item = grdListaG->item(linha, coluna)) grdListaG->scrollToItem(item);
}

int frmGMCale::LinhaSelecionada() const {
    const QModelIndexList sel = grdListaG->selectionModel()->selectedIndexes();
    // The row of the first selected index, or -1 with nothing selected.
    return sel.isEmpty() ? -1 : sel.first().row();
}

void frmGMCale::MostraSelecao(bool mostra) {
    selecaoVisivel_ = mostra;
    QPalette p = grdListaG->palette();
    const QPalette padrao = palette();
    // Hiding paints the highlight in the base and text colours, so a row stays selected while
    // looking unselected.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight,
                   mostra ? padrao.color(grupo, QPalette::Highlight) : p.color(grupo, QPalette::Base));
        p.setColor(grupo, QPalette::HighlightedText,
                   mostra ? padrao.color(grupo, QPalette::HighlightedText) : p.color(grupo, QPalette::Text));
    }
    grdListaG->setPalette(p);
}

// --- Selection and search -------------------------------------------------------------------

QString frmGMCale::SelecionaItem(const QVariant& valor, bool SoEste) {
    // Returns the text to show for valor and selects its row. In the code list a value given with
    // SoEste, when the list would be read anyway, is read alone through Le with a key; otherwise
    // the full list is opened and the code looked up in it, read from the source when absent.
    if (OqMostrar == kListaCodigo && EhCampoCodigo()) {
        const ConsultaLista c = ConsultaCodigo();
        const bool reabre = !lida_ || restrita_ || !(c == pedida_);
        const bool leuAChave = !SemValor(valor) && SoEste && reabre;
        if (leuAChave) {
            PreparaModo();
            Le(c, valor);
        } else {
            OpenList();
        }
        SelecionaLinha(-1);
        // A key just read alone needs no second look in the table.
        const int l = leuAChave ? LinhaNaLista(valor) : LinhaDoCodigo(valor);
        if (l < 0) return {};
        SelecionaLinha(l);
        return TextoMostrado(l);
    }
    if (OqMostrar == kPesquisa) {
        OpenList();
        return {};
    }
    if (OqMostrar == kListaSimples) {
        // A simple list selects each row whose text equals valor, the last staying selected, and
        // returns valor's text even when no row matched.
        if (SemValor(valor)) {
            SelecionaLinha(-1);
            return {};
        }
        const QString texto = valor.toString();
        for (int l = 0; l < ListCount(); ++l)
            if (List(l) == texto) SelecionaLinha(l);
        return texto;
    }
    return {};
}

void frmGMCale::PegaSelecao(bool DescarregaCt) {
    CampoTransferencia* campo = CtTransfer();
    if (campo) {
        // vgNaoEClick guards against re-entry: nonzero means a write is under way, so this call
        // does nothing. It holds -2 while the field is written and goes back to 0 afterwards.
        if (campo->vgNaoEClick != 0) return;
        campo->vgNaoEClick = -2;
        const int linha = LinhaSelecionada();
        try {
            if (EhListaSimples()) {
                // A simple list gives the field the row index, -1 with nothing selected.
                campo->SetValue(linha);
            } else if (OqMostrar == kListaCodigo) {
                if (linha >= 0) {
                    const QVariant antes = campo->vgValueAtual;
                    const QString texto = TextoMostrado(linha);
                    const bool mesmoTexto = campo->Text() == texto;
                    campo->vgValueAtual = ValorLinha(linha, campo->BoundColumn());
                    campo->SetText(texto);
                    // When the shown text is unchanged but the bound value differs,
                    // ValorMudouSemTexto is called, since setting the same text shows no change.
                    if (mesmoTexto && !MesmoValor(antes, campo->vgValueAtual)) campo->ValorMudouSemTexto();
                }
            } else if (OqMostrar == kPesquisa && linha >= 0 && !linhas_.isEmpty()) {
                const QString captura = campo->PesqFieldCapture();
                if (captura.isEmpty()) {
                    // Without a capture column the value of the current cell's column is taken.
                    const int c = grdListaG->currentColumn();
                    if (c >= 0 && c < int(colunas_.size()))
                        campo->SetValue(ValorLinha(linha, colunas_[c].nome));
                } else {
                    campo->SetValue(ValorLinha(linha, captura));
                }
            }
        } catch (const GErro&) {
            // A field that refuses the value keeps its own; the window still closes.
        }
        campo->vgNaoEClick = 0;
    }
    // DescarregaCt also clears the search and hides the window.
    if (DescarregaCt) {
        ResetSearch();
        Esconde();
    }
}

bool frmGMCale::ProcuraNaGrade(const QString& texto) {
    // The folded text is compared with the start of each row's first cell, so "sao" finds "São
    // Paulo". The first match is selected, and nothing changes when none matches.
    if (texto.isEmpty() || grdListaG->columnCount() == 0) return false;
    const QString procurado = Dobra(texto);
    for (int l = 0; l < grdListaG->rowCount(); ++l) {
        const QTableWidgetItem* item = grdListaG->item(l, 0);
        if (item && Dobra(item->text()).startsWith(procurado)) {
            SelecionaLinha(l);
            return true;
        }
    }
    return false;
}

QString frmGMCale::SearchListBox(const QString& texto, bool vgVemDoGrid) {
    if (vgVemDoGrid && selecaoVisivel_) MostraSelecao(false);
    // Only the part before the first tab is searched.
    const bool achou = ProcuraNaGrade(texto.section(QLatin1Char('\t'), 0, 0));
    QString r;
    if (!achou && EhCampoCodigo()) {
        // In a code field a text that matches no row loses its last character, refusing the one
        // that broke the match. The shorter text becomes the kept search text.
        r = texto.left(texto.size() - 1);
    } else {
        if (vgVemDoGrid) {
            ShowTypedPrefix(texto);
        } else {
            // From the field, the found row is written to it and its first texto.size() characters
            // are selected.
            PegaSelecao(false);
            if (CampoTransferencia* campo = CtTransfer()) campo->SetSel(0, int(texto.size()));
        }
        r = texto;
    }
    // The highlight stays hidden while a search text is kept, and shows again once it is empty.
    if (vgVemDoGrid) MostraSelecao(r.isEmpty());
    return r;
}

void frmGMCale::ShowTypedPrefix(const QString& texto) {
    txtSele->hide();
    const int linha = LinhaSelecionada();
    if (linha < 0 || texto.isEmpty()) return;
    const QTableWidgetItem* item = grdListaG->item(linha, 0);
    if (!item) return;
    const QRect r = grdListaG->visualItemRect(item);
    // As many leading characters of the selected row's first cell as were typed are laid over that
    // cell, no wider than column 0.
    const QString parte = item->text().left(texto.size());
    const int largura = std::min(fontMetrics().horizontalAdvance(parte), grdListaG->columnWidth(0));
    const QPoint p = grdListaG->viewport()->mapTo(this, r.topLeft());
    txtSele->setGeometry(p.x() + 1, p.y() + 2, largura, std::max(1, r.height() - 4));
    txtSele->setText(parte);
    txtSele->show();
    txtSele->raise();
}

void frmGMCale::ResetSearch() {
    searchText_.clear();
    MostraSelecao(true);
    txtSele->hide();
}

void frmGMCale::Remonta() {
    const CampoTransferencia* campo = CtTransfer();
    // The field's current value is reselected with SoEste false, so a code list opens in full
    // rather than for one key.
    SelecionaItem(campo ? campo->vgValueAtual : QVariant(), false);
    grdListaG->viewport()->update();
}

void frmGMCale::ReBind() {
    if (OqMostrar == kListaCodigo && EhCampoCodigo()) {
        // Forces the code list to be read again at the next selection.
        PreparaModo();
        lida_ = false;
    }
    Remonta();
}

void frmGMCale::Finalize() {
    grdListaG->setRowCount(0);
    linhas_.clear();
    lida_ = false;
    // The field is dropped, so later calls act as with no field until SetCtTransfer is called
    // again.
    SetCtTransfer(nullptr);
}

// --- Calendar -------------------------------------------------------------------------------

QString frmGMCale::TituloCalendario() const {
    return Formata(QVariant::fromValue(VbDate::DeData(QDate(ano_, mes_, 1))), QStringLiteral("mmm/yyyy"));
}

QString frmGMCale::IniciaisSemana() const {
    QString r;
    for (int d = 1; d <= 7; ++d)
        r += NomeDiaSemana(d, true).left(1).toUpper();
    return r;
}

int frmGMCale::DiaNaCelula(int linha, int coluna) const {
    const int semana = QDate(ano_, mes_, 1).dayOfWeek() % 7 + 1; // Sunday 1
    // Row 2 holds the first week: when the 1st is a Wednesday, semana is 4 and cell (2, 3) gives
    // 14 + 3 - 4 - 12 = 1. Cells before the 1st or after ultimoDia_ give 0.
    const int dia = 7 * linha + coluna - semana - 12;
    return dia >= 1 && dia <= ultimoDia_ && coluna >= 0 && coluna < 7 ? dia : 0;
}

void frmGMCale::PintaCalendario(int qMes, int qAno) {
    mes_ = qMes;
    ano_ = qAno;
    const QFontMetrics fm(font());
    // A cell is at least one font line high and one "M" wide, or an eighth of the height and a
    // seventh of the width when larger. The window is then sized to 7 columns and 8 rows (title,
    // initials, six weeks) plus 15 twips.
    h_ = std::max(fm.height(), height() / 8);
    w_ = std::max(fm.horizontalAdvance(QLatin1Char('M')), width() / 7);
    resize(7 * w_ + PxGMCale(15), 8 * h_ + PyGMCale(15));
    ultimoDia_ = QDate(ano_, mes_, 1).daysInMonth();
    // The chosen date goes back to the 1st of the shown month each time a month is drawn.
    escolhida_ = QDate(ano_, mes_, 1);
    update();
}

void frmGMCale::DesenhaBotao(int bQual, int bEstado) {
    // Index 0 is the previous-month button and 1 the next; any nonzero state draws it pressed.
    pressionado_[bQual == 0 ? 0 : 1] = bEstado != 0;
    update();
}

void frmGMCale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // Outside calendar mode only the background is painted; the grid covers the rest.
    if (OqMostrar != kCalendario) return;
    const int h = h_, w = w_;

    p.setPen(Qt::black);
    for (int i = 1; i <= 7; ++i)
        p.drawLine(0, i * h, 7 * w, i * h);
    for (int i = 1; i <= 7; ++i)
        p.drawLine(i * w, h, i * w, 8 * h);
    p.setPen(Qt::white);
    for (int l = 2; l < 8; ++l)
        for (int c = 0; c < 7; ++c) {
            p.drawLine(c * w + 1, l * h + 1, (c + 1) * w - 1, l * h + 1);
            p.drawLine(c * w + 1, l * h + 1, c * w + 1, (l + 1) * h - 1);
        }
    // A raised frame around the whole window.
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Qt::black);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);

    QFont negrito = font();
    negrito.setBold(true);
    p.setFont(negrito);
    // Row 0 holds the title, row 1 the day initials, rows 2 to 7 the days.
    p.drawText(QRect(0, 0, 7 * w, h), Qt::AlignCenter, TituloCalendario());
    const QString iniciais = IniciaisSemana();
    for (int c = 0; c < 7; ++c)
        p.drawText(QRect(c * w, h, w, h), Qt::AlignCenter, iniciais.mid(c, 1));

    p.setFont(font());
    p.setPen(ResolveCor(0xFF0000));
    for (int l = 2; l < 8; ++l)
        for (int c = 0; c < 7; ++c)
            if (const int dia = DiaNaCelula(l, c))
                p.drawText(QRect(c * w, l * h, w, h), Qt::AlignCenter,
                           QLatin1Char(' ') + QString::number(dia));

    // The month buttons: triangles over columns 0 and 6 of the title row.
    const int m = std::max(2, std::min(w, h) / 4);
    // Button 0 points left and button 1 right; a pressed button swaps its light and dark edges to
    // look sunken.
    for (int b = 0; b < 2; ++b) {
        const int x0 = b == 0 ? 0 : 6 * w;
        const int lado = b == 0 ? x0 + w - m : x0 + m;
        const QPoint ponta(b == 0 ? x0 + m : x0 + w - m, h / 2);
        const QColor alto = pressionado_[b] ? Qt::black : Qt::white;
        const QColor baixo = pressionado_[b] ? Qt::white : Qt::black;
        p.setPen(alto);
        p.drawLine(QPoint(lado, m), ponta);
        p.setPen(baixo);
        p.drawLine(ponta, QPoint(lado, h - m));
        p.drawLine(QPoint(lado, m), QPoint(lado, h - m));
    }
}

void frmGMCale::CliqueCalendario(const QPoint& pos) {
    // Dividing by at least 1 keeps a zero cell size, before the first calendar is drawn, from
    // dividing by zero.
    const int linha = pos.y() / std::max(1, h_), coluna = pos.x() / std::max(1, w_);
    if (linha == 0 && (coluna == 0 || coluna == 6)) {
        // Column 0 or 6 of the title row moves one month back or forward; addMonths crosses the
        // year, so back from January gives December of the year before.
        QDate d = QDate(ano_, mes_, 1).addMonths(coluna == 0 ? -1 : 1);
        DesenhaBotao(coluna == 0 ? 0 : 1, 1);
        PintaCalendario(d.month(), d.year());
        return;
    }
    const int dia = DiaNaCelula(linha, coluna);
    // A click on an empty cell or outside the days clears the chosen date and keeps the window
    // open.
    if (dia == 0) {
        escolhida_.reset();
        return;
    }
    escolhida_ = QDate(ano_, mes_, dia);
    CampoTransferencia* campo = CtTransfer();
    // The date is written in the format derived from the field's mask, then the window hides and
    // the field gets the focus.
    if (campo)
        campo->SetText(
            Formata(QVariant::fromValue(VbDate::DeData(*escolhida_)), MascaraParaFormato(campo->Mask())));
    Esconde();
    if (campo) campo->SetFocus();
}

// --- Keyboard, mouse, showing and closing ---------------------------------------------------

bool frmGMCale::TeclaDaJanela(QKeyEvent* evento) {
    // Only code 27 is handled: the search is reset and the window hidden. A field without a value
    // also has the selection cleared, so no row stays highlighted for the next open.
    if (CodigoVK(evento) != 27) return false;
    ResetSearch();
    const CampoTransferencia* campo = CtTransfer();
    Esconde();
    if (campo && SemValor(campo->vgValueAtual)) SelecionaLinha(-1);
    return true;
}

bool frmGMCale::TeclaDaGrade(QKeyEvent* evento) {
    const int vk = CodigoVK(evento);
    const bool lista = OqMostrar != kPesquisa;
    switch (vk) {
    case 9: {
        // Tab picks the highlighted row as Enter and a double-click do, then goes on from the
        // field as it would have without the list open.
        if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // The field is taken before PegaSelecao hides the window; Esconde disables first, so no
        // Desativa runs and the field is still served.
        CampoTransferencia* campo = CtTransfer();
        PegaSelecao(true);
        if (campo) campo->SetFocus();
        // The Tab goes to the field even while its window is not yet active again.
        QWidget* foco = campo ? campo->WidgetDoCampo() : nullptr;
        if (!foco) foco = QApplication::focusWidget();
        if (foco && foco->window() != this) {
            // A fresh copy of the key goes to the field's widget, or else to the focused one, and
            // only when it lies outside this window, so the Tab is not fed back into the grid.
            QKeyEvent tab(QEvent::KeyPress, evento->key(), evento->modifiers());
            QApplication::sendEvent(foco, &tab);
        }
        return true;
    }
    case 13:
        PegaSelecao(true);
        return true;
    case 27:
        return TeclaDaJanela(evento);
    case 8:
        // Code 8 with more than one searched character drops the last one and searches again; with
        // one or none it acts as code 46, clearing the selection and the search.
        if (lista && searchText_.size() > 1) {
            searchText_.chop(1);
            searchText_ = SearchListBox(searchText_, true);
            return true;
        }
        [[fallthrough]];
    case 46:
        SelecionaLinha(-1);
        ResetSearch();
        return true;
    default:
        // Navigation keys end the search in list modes and go on to the grid.
        if (EhTeclaDeNavegacao(vk)) {
            if (lista) ResetSearch();
            return false;
        }
        break;
    }
    const QString texto = evento->text();
    // Control characters and Ctrl or Alt combinations are left to the grid.
    if (texto.isEmpty() || texto.at(0).unicode() < 32 ||
        (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Typed characters search the list; in search mode they do nothing.
    if (lista) {
        searchText_ += texto;
        searchText_ = SearchListBox(searchText_, true);
    }
    // Printable keys are consumed even in search mode, where they do nothing.
    return true;
}

bool frmGMCale::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grdListaG && evento->type() == QEvent::KeyPress &&
        TeclaDaGrade(static_cast<QKeyEvent*>(evento)))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

void frmGMCale::keyPressEvent(QKeyEvent* evento) {
    if (!TeclaDaJanela(evento)) QWidget::keyPressEvent(evento);
}

void frmGMCale::Esconde() {
    // Disabling before hiding lets event tell a deliberate hide from a loss of activation.
    setEnabled(false);
    hide();
}

void frmGMCale::Desativa() {
    // The field is read first because the calendar branch drops it. LostFocus still runs after the
    // hide, and a GErro it raises is swallowed.
    CampoTransferencia* campo = CtTransfer();
    ResetSearch();
    grdListaG->hide();
    Esconde();
    if (OqMostrar == kCalendario) {
        // The calendar is prepared afresh on its next use; the field keeps the window.
        SetCtTransfer(nullptr);
        OqMostrar = kNaoPreparado;
    }
    if (campo) {
        try {
            campo->LostFocus();
        } catch (const GErro&) {
        }
    }
}

bool frmGMCale::event(QEvent* evento) {
    switch (evento->type()) {
    case QEvent::WindowDeactivate:
        // Only a window in use closes; one already hidden has nothing left to do.
        if (isVisible() && isEnabled()) Desativa();
        break;
    case QEvent::WindowActivate:
        // On activation the visible grid takes the focus, so keys reach TeclaDaGrade.
        if (grdListaG->isVisible()) grdListaG->setFocus();
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void frmGMCale::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // List modes show the grid on top with the focus; other modes hide it and focus the window for
    // keyPressEvent.
    if (ModoLista()) {
        grdListaG->show();
        grdListaG->raise();
        grdListaG->setFocus();
    } else {
        grdListaG->hide();
        setFocus();
    }
}

void frmGMCale::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (!ModoLista()) return;
    // A list too small is raised to the least size; its grid is laid out over the size it ends
    // at, also when the window is hidden and the raise only takes effect as it shows.
    const QSize tamanho(std::max(20, width()), std::max(50, height()));
    // The resize here runs resizeEvent again, which then finds the size acceptable; a request of
    // 10 × 30 ends at 20 × 50.
    if (tamanho != size()) resize(tamanho);
    grdListaG->setGeometry(0, 0, tamanho.width() - 1, tamanho.height() - 1);
}

Qt::CursorShape frmGMCale::CursorDaBorda(const QPoint& p) const {
    // The last 30 twips at the right and at the bottom count as border, and the corner gives the
    // diagonal cursor.
    const bool direita = p.x() >= width() - PxGMCale(30), baixo = p.y() >= height() - PyGMCale(30);
    if (direita && baixo) return Qt::SizeFDiagCursor;
    if (direita) return Qt::SizeHorCursor;
    if (baixo) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

void frmGMCale::mousePressEvent(QMouseEvent* evento) {
    if (OqMostrar == kCalendario) {
        CliqueCalendario(evento->position().toPoint());
        return;
    }
    if (ModoLista() && evento->button() == Qt::LeftButton) {
        // A left press on the window in a list mode starts a resize drag from that point.
        arrastando_ = true;
        inicioArraste_ = evento->globalPosition().toPoint();
        tamanhoInicial_ = size();
    }
}

void frmGMCale::mouseMoveEvent(QMouseEvent* evento) {
    if (!ModoLista()) return;
    if (arrastando_) {
        const QPoint d = evento->globalPosition().toPoint() - inicioArraste_;
        // The size follows the mouse's offset from the press point, never below 1 pixel;
        // resizeEvent then raises it to the least list size.
        resize(std::max(1, tamanhoInicial_.width() + d.x()), std::max(1, tamanhoInicial_.height() + d.y()));
        return;
    }
    setCursor(CursorDaBorda(evento->position().toPoint()));
}

void frmGMCale::mouseReleaseEvent(QMouseEvent*) {
    if (OqMostrar == kCalendario) {
        // Releasing the mouse redraws both month buttons raised, ending the pressed look
        // CliqueCalendario gave.
        DesenhaBotao(0, 0);
        DesenhaBotao(1, 0);
    }
    arrastando_ = false;
}

} // namespace zorv
