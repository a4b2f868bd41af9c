#pragma once
#include <QDialog>
#include <memory>

#include "ArmazemConsultas.h"
#include "ComposicaoConsulta.h"
#include "EsquemaConsultas.h"
#include "TraducaoConsulta.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zorv {

class GBotao;
class VerificaConsulta;
class frmSeleQueries;

// The query builder: a statement composed by clicking tables, columns, functions, groups,
// orders, a row limit and filter rows (ComposicaoConsulta), or typed by hand, test-opened
// through the statement check and saved under a name in the store of saved queries. Opened
// from the list with a query chosen (ctx().g_query_atual), it opens with that query loaded.
class frmMontaSQL : public QDialog {
    Q_OBJECT
public:
    frmMontaSQL(QWidget* parent, const frmSeleQueries& lista);
    ~frmMontaSQL() override;

    int vgFormID() const { return 7; }
    int vgCaracteristica() const { return 0; }

    // The form values.
    const QString& TextoSQL() const { return c_->TextoSQL; }
    const QString& UltimoFrom() const { return c_->UltimoFrom; }
    bool Carregando = false;
    bool Alterado = false;
    QString UltimoNome;
    bool EdicaoManual() const { return c_->EdicaoManual; }

    void AtualizaBotGravacao(int estado);
    // Saves when changed (asking first unless semConfirmar); true when the caller may go on.
    bool GravaConsulta(bool semConfirmar);
    void LimpaConsulta();

    QComboBox* cboNomeQuery = nullptr;
    GBotao *botLimpa = nullptr, *botGrava = nullptr, *botRetorna = nullptr, *botConcaFunc = nullptr,
           *botTiraFiltro = nullptr;
    QTabWidget* tabMonta = nullptr;
    QListWidget *lstTabelas = nullptr, *lstCamposMostrar = nullptr, *lstCampoGrupo = nullptr,
                *lstCampoOrdem = nullptr;
    QGroupBox *fraFunc = nullptr, *fraOrdenacao = nullptr, *fraTop = nullptr, *fraFiltragem = nullptr,
              *fraAndOr = nullptr;
    QComboBox *cboFunc = nullptr, *cboCampoFunc = nullptr, *cboCampos = nullptr, *cboOperador = nullptr,
              *cboValor = nullptr;
    QLineEdit *txtTitCol = nullptr, *txtTop = nullptr;
    QRadioButton* opcOrdem[2] = {};
    QRadioButton* OpcTop[2] = {};
    QRadioButton* opcFiltro[2] = {};
    QRadioButton* opcAndOr[2] = {};
    QPushButton* botConcatena = nullptr;
    QCheckBox *chkExpSQL = nullptr, *chkPermitirATodos = nullptr;
    QPlainTextEdit* txtCriterio = nullptr;
    QLabel *labNomeQuery = nullptr, *labTabelas = nullptr, *labCamposMostrar = nullptr, *labFunc = nullptr,
           *LabCampoFunc = nullptr, *labTitCol = nullptr, *labCampoGrupo = nullptr, *labCampoOrdem = nullptr,
           *labNomeCampo = nullptr, *labOperador = nullptr, *labValor = nullptr, *labCriterio = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void Monta(int indice, const QString& texto);
    void AtualizaTela();
    void MostraTexto();
    // The statement box changed: the query is marked changed and, typed by hand, follows it.
    void TextoMudou();
    void CarregaTabelas();
    void EscolheTabela();
    void CamposMudaram();
    void GrupoMudou();
    void OrdemMudou();
    void CarregaValores(QComboBox* lista, QComboBox* referencia);
    void AtualizaBotColuna();
    void AtualizaBotConcatena();
    void FuncaoEscolhida();
    void ConcaFunc();
    void Concatena();
    void TiraFiltro();
    void OpcaoFiltro();
    void NomeEscolhido(int indice);
    // Shows a stored query: its statement, its hand-editing, its owner and its row limit.
    void CarregaConsulta(const EntradaConsulta& e);
    void Grava();
    void Limpa();
    void Fecha();
    QString ExpressaoDe(QComboBox* combo) const;

    const frmSeleQueries& lista_;
    ArmazemConsultas armazem_;
    std::unique_ptr<VerificaConsulta> verifica_;
    EsquemaConsultas esquema_;
    std::unique_ptr<TraducaoConsulta> traducao_;
    std::unique_ptr<ComposicaoConsulta> c_;
    std::vector<int> tabelas_; // schema position of each entry of lstTabelas
};

} // namespace zorv
