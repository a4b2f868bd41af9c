#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "GCpMM.h"
#include "GListV.h"
#include "ModeloCadastro.h"
#include "PecaServico.h"

namespace zorv {

class GDataBase;

// The register of parts and services: prices and margin, the four stock columns with the
// initial-stock movement kept in step with "Estoque inicial", the photo, the vehicle models
// a part fits (Grid(0)) and the part's stock movements (Grid(1), read-only).
class frmPecaserv : public ModeloCadastro {
    Q_OBJECT
public:
    // Bound fields in the order of the table's columns (txtCampoTab index).
    enum Campo {
        CampoCodigo, CampoTipo, CampoDescricao, CampoBarras, CampoReferencia, CampoCusto, CampoMargem, CampoVenda,
        CampoGrupo, CampoSubgrupo, CampoInicial, CampoEntradas, CampoSaidas, CampoAtual, kCampos
    };
    static constexpr int kFormID = PecaServico::kOrigem;
    static constexpr int kTitulo = 14730;
    static constexpr int kEmUso = 14950;
    static constexpr quint32 kCorSaida = 0x00C0C0FF;   // &HBBGGRR: light red
    static constexpr quint32 kCorEntrada = 0x00C0FFC0; // light green

    explicit frmPecaserv(QWidget* parent = nullptr);
    ~frmPecaserv() override;

    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    // The photo follows the form's recordset when the form takes a new one.
    void SetVgTb(std::unique_ptr<GRecordSet> tb) override;

    GCpMM* Foto() const { return foto_; }
    QCheckBox* Inativo() const { return inativo_; }
    QGroupBox* FrameEstoque() const { return estoque_; }
    QLabel* Rotulo(int campo) const { return rotulos_.value(campo); }

protected:
    void DefineCampos() override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    void AtualizaExibicao() override { HabilitaEstoque(); }
    void AtualizaControles() override { HabilitaEstoque(); }
    bool CampoTecla(int indice, QKeyEvent* tecla) override;
    void CampoEntrou(int indice) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    void CorDaGrade(int indice, int Row, int Column, CoresCelula& cores) override;
    QString ExecutaCodigo(int codigo, short& coluna) override;

private:
    struct Valores {
        QString codigo, descricao, tipo, referencia, grupo, subgrupo, barras;
        double custo = 0, venda = 0, inicial = 0, entradas = 0, saidas = 0, atual = 0;
        float margem = 0;
        bool inativo = false;
    };
    bool Livre() const;
    void HabilitaEstoque();
    void CalculaMargem();
    void CalculaPrecoVenda();
    QVariant TrataGradeVeiculosPeca(int op, const QVariantList& Columns, int Column, bool& ok, int& coluna,
                                    QString& mensagem);
    QVariant TrataGradeMovimentacao(int op);
    QString FiltroDaPeca(const QString& sql) const;
    void InsercaoVeiculos();
    GDataBase& Banco() const;
    qint64 IntLan();

    Valores v_;
    QList<QLabel*> rotulos_;
    QPointer<GCpMM> foto_;
    QPointer<QPushButton> botaoFoto_;
    QPointer<QCheckBox> inativo_;
    QPointer<QGroupBox> estoque_;
    QPointer<GListV> veiculos_;
    QPointer<GListV> movimentos_;
    bool direitoVeiculos_ = false;
    bool perguntando_ = false;
};

} // namespace zorv
