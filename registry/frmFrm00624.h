#pragma once
#include <array>

#include "ModeloCadastro.h"

class QLabel;

namespace zorv {

// The vehicle models: one model per record, its make chosen from the makes' list.
class frmFrm00624 : public ModeloCadastro {
    Q_OBJECT
public:
    enum Campo : int { CpMarca = 0, CpModelo, NumCampos };

    explicit frmFrm00624(QWidget* parent = nullptr);

protected:
    void DefineCampos() override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override { return {var_[CpMarca], var_[CpModelo]}; }

private:
    std::array<QLabel*, NumCampos> rotulos_{};
    std::array<QString, NumCampos> var_;
};

} // namespace zorv
