#pragma once
#include <QPointer>
#include <QTabWidget>
#include <array>

#include "ModeloCadastro.h"

class QLabel;

namespace zorv {

// The receivables register: one account per record with its settlement rows (Grid(0)), which
// move the account's debt, status and last settlement date, and the overdue list with its late
// interest (Grid(1)).
class frmContasrc : public ModeloCadastro {
    Q_OBJECT
public:
    enum Campo : int {
        CpCodigo = 0,
        CpNumero,
        CpDescricao,
        CpEmissao,
        CpVencimento,
        CpValor,
        CpDivida,
        CpUltimaBaixa,
        CpSituacao,
        CpCliente,
        NumCampos
    };
    enum Grade : int { GradeBaixas = 0, GradeAtrasadas = 1 };

    explicit frmContasrc(QWidget* parent = nullptr);
    ~frmContasrc() override;

    QTabWidget* Tabs() const { return tabs_; }
    // The overdue list is shown in every state of the form, a new record's too.
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;

protected:
    void DefineCampos() override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void CampoEntrou(int indice) override;

private:
    QVariant TrataGradeBaixas(const QVariantList& Columns, int op, int Column, bool& ok, int& errColumn,
                              QString& errorMessage);
    QVariant TrataGradeAtrasadas(int op, int Column, int& errColumn);
    void LeAtrasadas();
    void PadraoAoEntrar(int indice);
    void DefinePesquisa(int indice);
    // The settlement row the grid's recordset stands on, back into the account's debt.
    void DevolveLinhaGravada();
    QString CodigoConta() const;

    QPointer<QTabWidget> tabs_;
    bool atrasadasPorLer_ = false;
    std::array<QLabel*, NumCampos> rotulos_{};
    std::array<QVariant, NumCampos> var_;
};

} // namespace zorv
