#pragma once
#include <QVariant>

#include "ModeloCadastro.h"
#include "MovimentoAvulso.h"

namespace zorv {

class GDataBase;

// The loose entry form frmFrm00633 and the loose exit form frmFrm00634: one class, set by
// the row of TipoAvulso it is given. Saving a row writes its movement and moves its part's
// stock in the save's transaction; changing or deleting it first takes the old values back.
class frmMovimentoAvulso : public ModeloCadastro {
    Q_OBJECT
public:
    enum Campo { CampoData, CampoPeca, CampoDescricao, CampoQuantidade, CampoMotivo, CampoUsuario, kCampos };

    frmMovimentoAvulso(const TipoAvulso& tipo, QWidget* parent = nullptr);
    ~frmMovimentoAvulso() override;

    const TipoAvulso& Tipo() const { return tipo_; }

protected:
    void DefineCampos() override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    void AtualizaExibicao() override { EscondeDescricao(); }
    bool CampoTecla(int indice, QKeyEvent* tecla) override;
    void CampoEntrou(int indice) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    void MostraChaveReservada(const QVariant&) override {}
    QString ExecutaCodigo(int codigo, short& coluna) override;

public:
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;

private:
    struct Valores {
        QVariant id;
        QString peca;
        QVariant data;
        Quantidade quantidade;
        QString motivo, descricao, usuario;
    };
    // Finds the working part (its description kept); false when there is none.
    bool PosicionaPeca();
    void FiltraPecas();
    void EscondeDescricao();
    GDataBase& Banco() const;
    // The stored row as the stock rules take it.
    LinhaAvulsa LinhaGravada();

    const TipoAvulso& tipo_;
    Valores v_;
    bool pecaAchada_ = false;
    QString descricaoPeca_;
};

} // namespace zorv
