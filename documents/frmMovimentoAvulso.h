#pragma once
#include <QVariant>

#include "MovimentoAvulso.h"
#include "RecordForm.h"

class QLabel;

namespace zorv {

class GDataBase;

// The loose entry form frmFrm00633 and the loose exit form frmFrm00634: one class, set by
// the row of TipoAvulso it is given. Saving a row writes its movement and moves its part's
// stock in the save's transaction; changing or deleting it first takes the old values back.
class frmMovimentoAvulso : public RecordForm {
    Q_OBJECT
public:
    enum Campo { CampoData, CampoPeca, CampoDescricao, CampoQuantidade, CampoMotivo, CampoUsuario, kCampos };

    frmMovimentoAvulso(const TipoAvulso& tipo, QWidget* parent = nullptr);
    ~frmMovimentoAvulso() override;

    const TipoAvulso& Tipo() const { return tipo_; }
    bool ChaveReservada() const { return chaveReservada_; }
    const QVariant& IdReservado() const { return idReservado_; }

protected:
    QString ExecutaCodigo(int codigo, short& coluna) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Valores {
        QVariant id;
        QString peca;
        QVariant data;
        Quantidade quantidade;
        QString motivo, descricao, usuario;
    };
    void CriaCampos();
    // Mode 1 from the screen, 0 from the current row of vgTb; errors are ignored.
    void CarregaVariaveis(int modo);
    // Finds the working part (its description kept); false when there is none.
    bool PosicionaPeca();
    void FiltraPecas();
    void EscondeDescricao();
    GDataBase& Banco() const;
    // The stored row as the stock rules take it.
    LinhaAvulsa LinhaGravada();
    QString Valida(short& coluna);

    const TipoAvulso& tipo_;
    Valores v_;
    bool chaveReservada_ = false;
    QVariant idReservado_;
    bool pecaAchada_ = false;
    QString descricaoPeca_;
};

} // namespace zorv
