#pragma once
#include <QGroupBox>
#include <QList>
#include <QVariant>
#include <optional>
#include <span>
#include <vector>

#include "CamposFiltroFinanceiro.h"
#include "Dinheiro.h"
#include "FormataCampos.h"
#include "RelatorioTabelado.h"

namespace zorv {

// The closing band's rule: light grey.
constexpr quint32 kCinzaClaro = 14737632;

// The bands of a financial listing, in mm before AjustaLinhaTexto.
struct BandasFinanceiras {
    double primeiraLinha = 28.83;   // the body's first line
    double fundo = 284;             // B, the body's bottom
    double margemInicioGrupo = 0;   // a group starts a page when y > B - A(margin)
    double alturaLinha = 3.43;      // a row's room test: y > B - A(h)
    double alturaComCabecalho = 0;  // the room test while the group heading is still to draw (0: the row's)
    double passoCabecalho = 5.29;   // after the group heading
    double passoLinha = 3.43;       // a row's own step
    double passoAntesRodape = 1.32; // before the group footer
    double alturaRodape = 5.02;     // the group footer: y + A(h) > B breaks
    double alturaFechamento = 5.02; // the closing band: y > B - A(h) breaks
    // Above 0: the heading and the group's first row are one band this high, with no gap after it.
    double bandaComPrimeira = 0;
};

// The layout tables of a listing drawn the common way; an empty table draws nothing.
struct TabelasFinanceiras {
    // The page heading: the column headings, a black rule at 20.94 mm, the page's own pieces,
    // a black rule at reguaCabecalho and the filter line.
    std::span<const ElementoLayout> colunas{}, pagina{}, filtro{};
    double reguaCabecalho = 27.38;
    // The group heading at y and the account line.
    std::span<const ElementoLayout> grupo{}, conta{};
    // The group footer at y: its table, a short black rule at y and, when faixaRodape is above
    // 0, the light grey rule across the page that far below y.
    std::span<const ElementoLayout> rodape{};
    double reguaRodapeX1 = 174.25, reguaRodapeX2 = 194.88, faixaRodape = 0;
    // The closing band: A(1.58) down, its table, A(3.43) down.
    std::span<const ElementoLayout> fechamento{};
};

// The financial listings' shared pattern: a row test, groups whose start and end are read
// from the neighbouring rows that pass it (so a page started directly knows its group), the
// 1 mm gap after each row and footer taken back before a footer and the closing band, the
// group-start break as the only one from which a page may be drawn alone, the group heading
// drawn once before the group's first row (at the top of the next page when a break came
// first), the footer and the closing band, and the sums: subtotals restarted at every group,
// grand totals carried from page to page. A listing gives its bands, its key, its sums and
// what each band draws; the window gives its filter fields.
class RelatorioFinanceiro : public RelatorioTabelado {
    Q_OBJECT
public:
    RelatorioFinanceiro(int recursoBase, int formId, QWidget* parent = nullptr);
    ~RelatorioFinanceiro() override;

    // The template's controls, then the window's own filter fields; an error stops the binding
    // and is shown with "DefineControles0".
    void DefineControles() override;

    // The filter values the window read: dates (Null when empty or invalid) and texts.
    QVariant vgDataInicial, vgDataFinal;
    QString vgSituacaoFiltro, vgFornecedorInicial, vgFornecedorFinal;

    // The situation choice: "TODOS" passes any situation but "TODOS", any other choice the
    // same situation; a Null situation never passes.
    static bool SituacaoPassa(const QVariant& situacao, const QString& escolha);
    // Two group keys are the same: dates by their value, texts without regard to case (as the
    // database orders them), Null with Null.
    static bool MesmaChave(const QVariant& a, const QVariant& b);
    // The window's own field of that index; null when it has none.
    const CampoFiltro* Campo(int indice) const;

protected:
    virtual const BandasFinanceiras& Bandas() const = 0;
    // The tables the drawing hooks below draw by default.
    virtual const TabelasFinanceiras& Tabelas() const;
    // The grand totals carried from page to page (and the subtotals beside them).
    virtual int NumeroTotais() const { return 1; }
    // The group key of the current row; a listing without groups answers nothing.
    virtual bool TemGrupos() const { return true; }
    virtual QVariant ChaveGrupo() { return {}; }
    // The row test of the current row.
    virtual bool LinhaPassa() { return true; }
    // What the current row adds to each total (in the totals' order): its amount due.
    virtual QList<QVariant> ValoresLinha();
    virtual void DesenhaCabecalhoPagina();
    virtual void DesenhaCabecalhoGrupo();
    // The row's columns on the line at y.
    virtual void DesenhaLinhaConta(double y);
    // What follows a row's own line, before its gap (the settlements of a receivable).
    virtual void DesenhaSubBanda() {}
    virtual void DesenhaRodapeGrupo();
    virtual void DesenhaFechamento();
    // The room the closing band needs below y.
    virtual double EspacoFechamento() { return AjustaLinhaTexto(Bandas().alturaFechamento); }
    // The window's own filter fields (CampoData, CampoSituacao...), added with AdicionaCampo.
    virtual void DefineCamposProprios() {}
    void AdicionaCampo(const CampoFiltro& campo);
    // The window's filter frame "Frame4" on the options panel (a null title: no caption).
    QGroupBox* CriaMolduraFiltro(int recursoTitulo, const QRect& lugarTw);
    // An own field's date (Null when empty or no valid date) and text.
    QVariant DataDoCampo(int indice) const;
    QString TextoDoCampo(int indice) const;
    // Writes the value into an empty own field; true when it did.
    bool PreencheVazio(int indice, const QVariant& valor);
    // The message of a required field found empty, with the focus put on it.
    QString Exige(int indice, const QString& mensagem);
    // The period (and, with a situation field, the situation) read from those fields, and
    // their checks in that order.
    void LePeriodo(int inicial, int final, int situacao = 0);
    QString ChecaPeriodo(int inicial, int final, int situacao = 0);
    // The default an empty period field takes as the person enters it: today moved by that
    // many days for the dates, "ABERTO" for the situation.
    void PeriodoPadrao(int indice, int inicial, int diasInicial, int final, int diasFinal, int situacao = 0);
    // "([col] >= CONVERT(VARCHAR, 'ini', 120)) AND [col] <= CONVERT(VARCHAR, 'fim', 120)", the
    // dates written by the literal routine.
    QString CondicaoPeriodo(const QString& coluna) const;

    // Layout-table origins beside the template's: "ini", "fim" (the period), "sit" (the
    // situation), "grupo" (the group key), "sub:n" and "tot:n" (a subtotal, a grand total).
    QVariant Valor(const QString& origem) override;
    Dinheiro Subtotal(int i) const;
    // The late interest of the current receivable by the reports' rule, today as reference;
    // nothing when the company has no rate.
    std::optional<Dinheiro> JurosDaContaAtual();
    Dinheiro TotalGeral(int i) const;

    double LarguraPaginaMm() const override { return 197.0018; }
    double LimiteInferior() const override { return Bandas().fundo; }
    // The window taking the focus the first time (its opener) hands it to its first field.
    void focusInEvent(QFocusEvent* evento) override;
    void DesenhaMoldura() final;
    void DesenhaRegistro() final;
    void DesenhaFimDados() final;
    void IniciaContinuacao() override;

private:
    // The nearest row before (passo -1) or after (1) that passes the row test has this key.
    bool VizinhoNoGrupo(int passo, const QVariant& chave);
    void Soma();
    void PoeCamposPrimeiro();

    std::vector<CampoFiltro> campos_;
    std::vector<Dinheiro> subtotais_;
    double intervalo_ = 0;
    bool cabecalhoPendente_ = false;
    bool focado_ = false;
};

} // namespace zorv
