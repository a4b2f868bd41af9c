#pragma once
#include "FormCatalogo.h"

namespace zorv {

// The vehicle makes: the catalogue of make descriptions with a grid of the make's models,
// tied to it by the description.
class frmFrm00603 : public FormCatalogo {
    Q_OBJECT
public:
    explicit frmFrm00603(QWidget* parent = nullptr);

    static const ConfiguracaoCatalogo& Configuracao();

protected:
    void ColunasDaGrade(int indice, GListV& grade) override;
    // The field's keys go to its controller unchanged: Enter moves on.
    bool CampoTecla(int, QKeyEvent*) override { return false; }

private:
    QVariant TrataGradeModelos(const QVariantList& Columns, int op, bool& ok, int& errColumn,
                               QString& errorMessage);
};

} // namespace zorv
