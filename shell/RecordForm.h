#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "FormContract.h"
#include "GListVListener.h"
#include "GListVRetorno.h"

namespace zorv {

class GErro;

// The base of every record form (an MDI child): keeps the contract's variables, routes the
// form's, its fields' and its grids' events to the framework, and answers the standard
// Executar codes over its bound fields. A form adds its fields (AdicionaCampo), its child
// grids (AdicionaGrade), its checks and codes (ExecutaCodigo), then calls Carrega.
class RecordForm : public QWidget, public FormContract, public GListVListener {
    Q_OBJECT
public:
    explicit RecordForm(QWidget* parent = nullptr);
    ~RecordForm() override;

    // The load: the form's own settings are in place; runs the framework's load steps and
    // shows the first record (a new one when `abreNovo` and inserting is allowed).
    void Carrega(bool abreNovo = false);

    // Fields and grids.
    int AdicionaCampo(FormataCampos* campo);
    const QList<FormataCampos*>& Campos() const { return campos_; }
    // A child grid: its index is its position; its row events reach TrataGrades.
    int AdicionaGrade(GListV* grade);
    void DefineGrdBrowse(GListV* grade);
    void DefinePainel0(QWidget* painel) { painel_ = painel; }
    // Creates the field panel "Painel(0)" on the form and makes it the form's panel.
    QWidget* CriaPainel0();

    // The contract.
    int vgTipo() const override { return vgTipo_; }
    int vgFormID() const override { return vgFormID_; }
    int vgCaracteristica() const override { return vgCaracteristica_; }
    int vgSituacao() const override { return vgSituacao_; }
    void SetVgSituacao(int v) override { vgSituacao_ = v; }
    QString vgFiltroInicial() const override { return vgFiltroInicial_; }
    void SetVgFiltroInicial(const QString& v) override { vgFiltroInicial_ = v; }
    QString vgOrdemInicial() const override { return vgOrdemInicial_; }
    void SetVgOrdemInicial(const QString& v) override { vgOrdemInicial_ = v; }
    QString vgUltimoFiltro() const override { return vgUltimoFiltro_; }
    void SetVgUltimoFiltro(const QString& v) override { vgUltimoFiltro_ = v; }
    QString vgUltimoFiltroComTit() const override { return vgUltimoFiltroComTit_; }
    void SetVgUltimoFiltroComTit(const QString& v) override { vgUltimoFiltroComTit_ = v; }
    QString vgUltimaOrdem() const override { return vgUltimaOrdem_; }
    void SetVgUltimaOrdem(const QString& v) override { vgUltimaOrdem_ = v; }
    QString vgUltimaOrdemComTit() const override { return vgUltimaOrdemComTit_; }
    void SetVgUltimaOrdemComTit(const QString& v) override { vgUltimaOrdemComTit_ = v; }
    QString vgFiltroOriginal() const override { return vgFiltroOriginal_; }
    void SetVgFiltroOriginal(const QString& v) override { vgFiltroOriginal_ = v; }
    short vgFiltroEmUso() const override { return vgFiltroEmUso_; }
    void SetVgFiltroEmUso(short v) override { vgFiltroEmUso_ = v; }
    short vgIndEmUso() const override { return vgIndEmUso_; }
    void SetVgIndEmUso(short v) override { vgIndEmUso_ = v; }
    QString vgIndDefault() const override { return vgIndDefault_; }
    short vgUltimoTabIndex() const override { return vgUltimoTabIndex_; }
    short vgPrimeiroTabIndex() const override { return vgPrimeiroTabIndex_; }
    short vgPriVez() const override { return vgPriVez_; }
    void SetVgPriVez(short v) override { vgPriVez_ = v; }
    QString vgSQL() const override { return vgSQL_; }
    void SetVgSQL(const QString& v) override { vgSQL_ = v; }
    QString vgIdentTab() const override { return vgIdentTab_; }
    GRecordSet* vgTb() const override { return vgTb_.get(); }
    void SetVgTb(std::unique_ptr<GRecordSet> tb) override;
    bool vgSemVincDados() const override { return false; }
    bool vgTemInclusao() const override { return vgTemInclusao_; }
    void SetVgTemInclusao(bool v) override { vgTemInclusao_ = v; }
    bool vgTemExclusao() const override { return vgTemExclusao_; }
    void SetVgTemExclusao(bool v) override { vgTemExclusao_ = v; }
    bool vgTemProcura() const override { return vgTemProcura_; }
    bool vgTemFiltro() const override { return vgTemFiltro_; }
    bool vgTemAlteracao() const override { return vgTemAlteracao_; }
    void SetVgTemAlteracao(bool v) override { vgTemAlteracao_ = v; }
    short vgTemAlteracaoGrids() const override { return vgTemAlteracaoGrids_; }
    void SetVgTemAlteracaoGrids(short v) override { vgTemAlteracaoGrids_ = v; }
    bool vgTemBrowse() const override { return vgTemBrowse_; }
    void SetVgTemBrowse(bool v) override { vgTemBrowse_ = v; }
    bool vgEmBrowse() const override { return vgEmBrowse_; }
    void SetVgEmBrowse(bool v) override { vgEmBrowse_ = v; }
    short vgRepeticao() const override { return vgRepeticao_; }
    void SetVgRepeticao(short v) override { vgRepeticao_ = v; }
    short vgAlterar() const override { return vgAlterar_; }
    void SetVgAlterar(short v) override { vgAlterar_ = v; }
    short vgUltAlterar() const override { return vgUltAlterar_; }
    void SetVgUltAlterar(short v) override { vgUltAlterar_ = v; }
    QWidget* vgFrmImpCons() const override { return vgFrmImpCons_; }
    void SetVgFrmImpCons(QWidget* v) override { vgFrmImpCons_ = v; }
    cTooltips* vgTooltips() const override { return vgTooltips_.get(); }

    GListV* grdBrowse() const override { return grdBrowse_; }
    QWidget* Painel0() const override { return painel_; }
    QList<QWidget*> txtCp() const override;
    QList<GListV*> Grid() const override;
    FormataCampos* txtCampoTab(int i) const override;

    QString Executar(int codigo, short* vgColumn = nullptr) override;
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    void SaveGrids() override;
    void CancelGrids() override;
    void LigaDesligaAlterar() override;
    void LigaDesligaRepeticao() override;
    void IniciaAlteracao() override;

protected:
    // The form's codes: the base answers 4 (clear), 12 (show), 13 (fields into vgTb), 24
    // (concurrency check) and 27 (locks) over the bound fields, and "" for the others. A
    // failure raised here becomes the answer's triple.
    virtual QString ExecutaCodigo(int codigo, short& coluna);
    // The child grids' row callback (RetornoLinhaGrade); code RETORNO_SQL_DETALHE answers
    // the statement of grid `indice` for the current record.
    virtual QVariant TrataGrades(int indice, const QVariantList& Columns, int codigo, int Row, int Column,
                                 bool& IsValid, int& ColunaSaida, QString& ErrorMessage);
    // Field i is kept by the repeat mode when a new record begins.
    virtual bool MantidoNaRepeticao(int i) const {
        (void)i;
        return false;
    }
    // The fields loaded from the current row; no row (or none current) clears them.
    void CarregaCampos();
    void LimpaCampos();
    // vgPriVez as Executar found it (code 4 does nothing while the form loads).
    short PriVezNaEntrada() const { return priVezNaEntrada_; }

    // The form's own settings, set before Carrega.
    int vgTipo_ = TipoRegistro;
    int vgFormID_ = 0;
    int vgCaracteristica_ = CaracRegistro;
    QString vgIdentTab_;
    QString vgIndDefault_;
    short vgUltimoTabIndex_ = 0;
    short vgPrimeiroTabIndex_ = 0;
    bool vgTemInclusao_ = true;
    bool vgTemExclusao_ = true;
    bool vgTemProcura_ = true;
    bool vgTemFiltro_ = true;
    bool vgTemAlteracao_ = true;
    bool vgTemBrowse_ = true;
    short vgRepeticao_ = kIndisponivel;
    short vgAlterar_ = kFalso;
    short vgUltAlterar_ = kFalso;

    // Events of the form routed to the framework.
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    // The form taking the focus (as the save does after a refused check) hands it to the field
    // that last had it, as a form's active control keeps it.
    void focusInEvent(QFocusEvent* evento) override;

    // grdBrowse's events.
    void DeleteData(GListV& grade, ArgsLinha& a) override;
    void SaveData(GListV& grade, ArgsLinha& a) override;
    void StatusChanged(GListV& grade, int NewStatus) override;
    void ItemSelect(GListV& grade, int Row, const QVariantList& Columns) override;
    void SkipRecord(GListV& grade, const QVariantList& Columns, const QVariant& BookMark) override;
    void InitEdit(GListV& grade, bool& CancelEdit) override;
    void GetColumnFilter(GListV& grade, int Column, const QVariantList& Columns, QString& Filter) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class OuvinteGrade;
    friend class OuvinteGrade;
    void StatusGrade(GListV& grade, int s);
    void FocoMudou(QWidget* antes, QWidget* agora);
    QString TriploDoErro(const GErro& e) const;
    // Whether the current row is still as the fields were last loaded from it: the same
    // recordset and row, and the database's data version unchanged inside a transaction.
    bool LinhaComoCarregada(GRecordSet* tb);

    int vgSituacao_ = SitVendo;
    QString vgFiltroInicial_, vgOrdemInicial_, vgUltimoFiltro_, vgUltimoFiltroComTit_, vgUltimaOrdem_,
        vgUltimaOrdemComTit_, vgFiltroOriginal_, vgSQL_;
    short vgFiltroEmUso_ = -1;
    short vgIndEmUso_ = 1;
    short vgPriVez_ = kVerdadeiro;
    short vgTemAlteracaoGrids_ = kVerdadeiro;
    bool vgEmBrowse_ = false;
    QPointer<QWidget> vgFrmImpCons_;
    std::unique_ptr<cTooltips> vgTooltips_;
    std::unique_ptr<GRecordSet> vgTb_;

    QList<FormataCampos*> campos_;
    QPointer<QWidget> ultimoCampo_; // the control of the field that last had the focus
    QWidget* painel_ = nullptr;
    GListV* grdBrowse_ = nullptr;
    struct GradeFilha {
        QPointer<GListV> grade;
        std::unique_ptr<GListVListener> ouvinte;
        std::unique_ptr<GListVRetorno> retorno;
    };
    std::vector<GradeFilha> grades_;
    short priVezNaEntrada_ = 0;
    QString campoEmTrabalho_;
    // The row the fields were last loaded from, and the data's version right after its read.
    struct LinhaCarregada {
        const GRecordSet* tb = nullptr;
        QVariant marca;
        std::optional<std::pair<quint32, qint64>> versao;
    } carregada_;
    bool finalizado_ = false;
};

} // namespace zorv
