#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "Dinheiro.h"

namespace zorv {

class GRecordSet;
class GListV;

// One grid column that takes part in the grid print: shown with a width above 0, not an
// image. `largura` is the grid's width in mm plus 2; `x` is set by the layout (left edge of
// a text column, right edge of a number column).
struct ColunaImpressao {
    QString campo;          // the recordset field
    QString titulo;         // the title the break editor shows
    int tipo = 0;           // TIPO_* of TipoColuna.h
    QString mascara;        // the grid column's display mask
    QString mascaraEsquema; // the schema column's mask (fixed-width numbers)
    double tamanho = 0;     // the schema column's size
    double largura = 0;
    double larguraMemo = 0; // the grid's own width in mm, for wrapping a memo
    double x = -1;
    double linha = 0; // line of the layout (0 first)
};

// A total under a break level: the level (1-based) and the column (index into the columns).
struct TotalQuebra {
    int nivel = 0;
    int coluna = -1;
};

// What one run of the grid print prints: the columns in display order, the break levels as
// "|title|title|" expressions (none: one pseudo-level "*"), the totals and the page in mm.
struct DefinicaoGrade {
    QString titulo;
    std::vector<ColunaImpressao> colunas;
    QStringList expressoes;
    std::vector<int> totaisGerais;
    std::vector<TotalQuebra> totaisQuebra;
    double larguraPagina = 196.9841;
    double alturaPagina = 286.8078;
    // Texts of the page heading: page, date and time labels, and the values printed.
    QString rotuloPagina, rotuloData, rotuloHora;
    QString data, hora;

    bool SemQuebras() const { return expressoes.size() == 1 && expressoes.first() == QLatin1String("*"); }
    int Niveis() const { return SemQuebras() ? 0 : int(expressoes.size()); }
    // Whether the column's title is one of level i's names (ignoring case).
    bool ColunaDoNivel(int coluna, int nivel) const;
    bool ColunaDeQuebra(int coluna) const;
};

// Where a page begins: the row, the keys of the open groups, the running sums, and how many
// lines of the row's memo were already printed. Every page of the grid print starts from one.
struct InicioPagina {
    QVariant marcador; // the row's bookmark; -2 at the end of the data
    QStringList chaves;
    std::vector<Dinheiro> somasGerais;
    std::vector<Dinheiro> somasQuebra;
    int linhaMemo = 0;
};

// Draws the grid print page by page through an element routine (ImprimeItem of the engine,
// or a test's recorder). Compute and drawing are one walk over a clone of the grid's
// recordset, so a page drawn again from its start draws the same elements.
class RelatorioGrade {
public:
    // One element: value, x and y in mm, attribute text, display mask; answers its height.
    using Elemento = std::function<double(const QVariant& valor, double x, double y, const QString& atributos,
                                          const QString& mascara)>;
    // Width and height in mm of a text in the output's font.
    using Medida = std::function<double(const QString& texto)>;

    RelatorioGrade(DefinicaoGrade def, GRecordSet& rs, Elemento elemento, Medida largura, Medida altura);

    const DefinicaoGrade& Definicao() const { return def_; }
    void DefineElemento(Elemento elemento) { elemento_ = std::move(elemento); }
    // Called after each row; true stops the rows (the totals of what was done still print).
    std::function<bool()> aposRegistro;
    // Wraps a memo at a width in mm into its printed lines; unset, only its line breaks count.
    std::function<QStringList(const QString& texto, double larguraMm)> quebraMemo;
    bool Cancelado() const { return cancelado_; }
    // The state of the first page (the recordset's first row, sums at 0).
    InicioPagina Inicio();
    // Draws one page starting from `inicio` (page number `numero` in its heading) and answers
    // where the next page begins; `fim` is set when the data (and the totals) ended on it.
    InicioPagina DesenhaPagina(const InicioPagina& inicio, int numero, bool& fim);
    // The current key of level i for the row (Null reads as empty).
    QString ChaveQuebra(int nivel);

    // Line layout of columns from x0: sets their x and line; answers the number of lines.
    int Distribui(const std::vector<int>& colunas, double x0);

private:
    void Cabecalho(int numero);
    void CabecalhoColunas(const std::vector<int>& colunas, double x0);
    void ValoresColunas(const std::vector<int>& colunas);
    void ImprimeTotaisQuebra(int nivel);
    void FechaGrupos(int desde);
    void TotaisGerais();
    void Soma();
    bool PaginaCheia() const { return posLin_ + 5 > def_.alturaPagina; }
    std::vector<int> ColunasDetalhe() const;
    std::vector<int> ColunasDoNivel(int nivel) const;
    double XDetalhe() const { return def_.Niveis() == 0 ? 2.0 : 10.0 * def_.Niveis(); }
    double Hx() const { return hx_; }

    DefinicaoGrade def_;
    GRecordSet& rs_;
    Elemento elemento_;
    Medida largura_, altura_;
    double hx_ = 0;
    bool cancelado_ = false;
    double posLin_ = 0;
    QStringList chaves_;
    std::vector<Dinheiro> somasGerais_, somasQuebra_;
    std::vector<double> xDetalhe_; // detail layout x per column (-1: none)
    QStringList LinhasMemo(const ColunaImpressao& c);
};

// The values of one line of the text data formats.
QString CampoDelimitado(const QString& valor, const QString& separador, const QString& delimitador);
QString LinhaDelimitada(const QStringList& valores, const QString& separador, const QString& delimitador);
// A value as the fixed-width format writes it.
QString CampoSDF(const ColunaImpressao& coluna, const QVariant& valor);
// A value as plain text (Null as empty, numbers with the regional separator).
QString TextoSimples(const QVariant& valor);

// Writes the text data formats (fixed-width when sdf, else delimited) of the whole
// recordset to `arquivo` in Windows-1252 with CR LF: a line per break-level change with that
// level's columns, and a line per row with the other columns. Answers "" or "number - text". The
// file takes its name only when whole: a cancel (`cancelado` answering true) leaves none.
QString ExportaTextoDados(const DefinicaoGrade& def, GRecordSet& rs, const QString& arquivo, bool sdf,
                          const QString& separador, const QString& delimitador,
                          const std::function<bool()>& cancelado = {});

} // namespace zorv
