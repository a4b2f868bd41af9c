#pragma once
#include <QCheckBox>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

#include "ContasOrdemServico.h"
#include "ModeloCadastro.h"


namespace zorv {

class GBotao;
class GListV;

// The service order: the header of "Ordem de serviço" with the items grid Grid(0) and the
// payments grid Grid(1); the rules it calls live in ItensOrdemServico, PagamentosOrdemServico
// and ContasOrdemServico.
class frmOrd_serv : public ModeloCadastro {
    Q_OBJECT
public:
    explicit frmOrd_serv(QWidget* parent = nullptr);
    ~frmOrd_serv() override;

    // Read by the quotation import: the order to import into and its customer.
    FormataCampos* Lblcod_os = nullptr;
    FormataCampos* Lblcod_cli = nullptr;

    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    void LigaDesligaAlterar() override;

    // The buttons by index: 0 installments, 1 print, 2 quotation import, 3 two-copy print.
    GBotao* Botao(int i) const;
    QCheckBox* ChkCp(int i) const;
    QLabel* RotuloDesconto() const { return lblDesconto_; }
    QTabWidget* Abas() const { return abas_; }

    // The working values of the record (CarregaVariaveis).
    struct Variaveis {
        QString codigo, placa, defeito, informacoes, nomeCliente, codigoCliente, situacao;
        qint32 km = 0;
        QVariant dataEntrada, horaEntrada, dataSaida, horaSaida;
        Dinheiro totalPecas, total, desconto, totalLiquido;
        bool descPerc = false;
        QString formaParcelas;
        int parcelas = 0;
        bool primeiraAVista = false;
    };
    const Variaveis& Valores() const { return v_; }

    // The customer located for the plate ("" when none).
    QString NomeClienteLocalizado() const { return nomeClienteLocalizado_; }

protected:
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    void AtualizaExibicao() override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CorDaGrade(int indice, int Row, int Column, CoresCelula& cores) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    void CampoEntrou(int indice) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaControles();
    void LocalizaVeiculoCliente();
    void AtualizaCamposCalculados();
    void AjustaRotuloDesconto();
    void HabilitaGeraParcelas();
    void DefinePesquisaPlaca();
    void ElevaKm();
    void GeraParcelas();
    void Imprime(const QString& relatorio);
    void ImportaOrcamento();
    void AposCommit();

    QVariant TrataGradeItens(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& coluna,
                             QString& mensagem);
    QVariant TrataGradePagamentos(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& coluna,
                                  QString& mensagem);
    QVariant SeqPadrao(int grade, const QString& tabela, const QVariant& atual);
    void DevolveSeq(int grade, const QString& tabela);

    Variaveis v_;
    QString placaLocalizada_, clienteLocalizado_, nomeClienteLocalizado_;
    bool veiculoLocalizado_ = false;
    bool clienteExiste_ = false;
    QHash<int, QString> tipoDaLinha_;
    int situacaoAntesDoSave_ = 0;
    QPointer<QTabWidget> abas_;
    QPointer<QLabel> lblDesconto_;
    QList<GBotao*> botoes_;
    QList<QCheckBox*> checks_;
    GListV* itens_ = nullptr;
    GListV* pagamentos_ = nullptr;
};

void RegistraOrdemServico();

} // namespace zorv
