#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "FormContract.h"
#include "FormataCampos.h"
#include "GListVListener.h"
#include "GRecordSet.h"

namespace zorv {

class GListV;

// A child window of the main window that shows the rows of any statement in a data grid. It
// serves a saved query (the opener sets vgFiltroInicial, vgOrdemInicial, vgTitConsulta and
// vgFromFormID, puts the statement in ctx().g_query_atual and calls Carrega; the statement
// runs with its WHERE and ORDER BY put back, JuntaClausulasSQL) or a field's
// search (PesquisaCampo): then a chosen row's value goes back into the field and the window
// hides instead of closing. To the main window it is a form of type 5: the filter dialog,
// the toolbar and the position bar work on it through the form contract.
//
// What the grid lets the user change is the grid's built-in flags of every table of the
// statement ANDed with the logged-in group's rights on it (frmBrowseDireitos); a statement
// whose FROM joins tables, or names anything but tables (each with or without an alias),
// allows no change.
class frmBrowse : public QWidget, public FormContract, public GListVListener {
    Q_OBJECT
public:
    explicit frmBrowse(QWidget* parent = nullptr);
    ~frmBrowse() override;

    // A search of the field in its browse window: the first time (janela null) a new window
    // serving the field, later the same window with its grid reopened on the field's
    // statement; shown with the filter bar ready. Returns the window, which the field keeps.
    static frmBrowse* PesquisaCampo(FormataCampos* campo, frmBrowse* janela);

    // What the grid may do with the rows of the statement: 1 insert, 2 edit, 4 delete.
    static int DireitosDaConsulta(const QString& sql);

    // The load: reads the statement from ctx().g_query_atual and the last filter and order from
    // ZORV.INI, then opens the grid.
    void Carrega();
    // Opens the grid again with the initial and last filter and order.
    void AbreRecordsetForm();
    // Closes the window, with its sub-window in the main window's document area.
    void Fecha();

    // The window's section of ZORV.INI; every browse window shares it.
    static QString SecaoIni();

    // --- the form contract
    int vgCaracteristica() const override { return 6; }
    int vgTipo() const override { return 5; }
    int vgFormID() const override { return 2; }
    int vgSituacao() const override { return situacao_; }
    void SetVgSituacao(int s) override { situacao_ = s; }
    // The grid's own recordset: the toolbar, the position bar and the navigation follow the
    // row the grid stands on, its rows still being fetched included.
    GRecordSet* vgTb() const override;
    QString vgSQL() const override { return vgSQL_; }
    QString vgIdentTab() const override { return vgIdentTab_; }
    QString vgUltimoFiltro() const override { return ultimoFiltro_; }
    void SetVgUltimoFiltro(const QString& v) override { ultimoFiltro_ = v; }
    QString vgUltimoFiltroComTit() const override { return ultimoFiltroTit_; }
    void SetVgUltimoFiltroComTit(const QString& v) override { ultimoFiltroTit_ = v; }
    QString vgUltimaOrdem() const override { return ultimaOrdem_; }
    void SetVgUltimaOrdem(const QString& v) override { ultimaOrdem_ = v; }
    QString vgUltimaOrdemComTit() const override { return ultimaOrdemTit_; }
    void SetVgUltimaOrdemComTit(const QString& v) override { ultimaOrdemTit_ = v; }
    bool vgTemBrowse() const override { return true; }
    bool vgEmBrowse() const override { return true; }

    bool vgTemFiltro = true;
    QString vgFiltroInicial;
    QString vgOrdemInicial;
    QString vgTitConsulta;
    int vgFromFormID = 0;
    QPointer<FormataCampos> CtTransfer;
    QString vgQueryAtual;
    QString vgFiltroAtual;
    QString vgOrdemAtual;
    // Keep the last filter and order when closing.
    bool vgGrvFiltro = false;
    // The window's own print and export dialog, when one was opened.
    QPointer<QWidget> vgFrmImpCons;

    GListV* grdBrowse() const override { return grade_; }

    // Where the window's messages go (a last filter dropped); a message box when unset.
    inline static std::function<void(const QString& texto)> Aviso;

    // --- the grid's events
    void KeyDown(GListV& grade, ArgsTecla& a) override;
    void ItemClick(GListV& grade, int Row, const QVariantList& Columns) override;
    void StatusChanged(GListV& grade, int NewStatus) override;
    void CloseButtonClick(GListV& grade) override;

protected:
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void IniciaFormCadastro();
    void AplicaDireitos();
    void Ativou();
    void AtivouNaArea(bool agora);
    void Desativou();
    void DevolveAoCampo(int linha);
    void Esconde();
    void Avisa(const QString& texto);
    void DimensionaPelasColunas();
    QWidget* Janela();

    int situacao_ = 1;
    QString vgSQL_;
    QString vgIdentTab_;
    QString ultimoFiltro_;
    QString ultimoFiltroTit_;
    QString ultimaOrdem_;
    QString ultimaOrdemTit_;
    GListV* grade_ = nullptr;
    bool vgPriVez_ = false;
    bool carregada_ = false;
    bool ligadoSubjanela_ = false;
    bool dimensiona_ = false; // sized for its columns when first shown
};

} // namespace zorv
