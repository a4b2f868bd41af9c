#pragma once
#include <optional>

#include "RelatorioDocumento.h"

class QCheckBox;

namespace zorv {

// The price list by product group: a heading per group, repeated on every page the group
// runs over, one line per product and a closing rule; products without stock only when the
// check box asks for them.
class frmRel00629 : public RelatorioDocumento {
    Q_OBJECT
public:
    explicit frmRel00629(QWidget* parent = nullptr);
    ~frmRel00629() override;

    QCheckBox* ChkCp0 = nullptr;

protected:
    QString SQLBase() const override {
        return QStringLiteral("SELECT * FROM [Peças ou serviços] ORDER BY Grupo, Descrição");
    }
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;

private:
    bool Imprimivel();
    // The group of the nearest printable product before (passo -1) or after (passo 1) the
    // current one; nothing when there is none.
    std::optional<QString> GrupoVizinho(int passo);

    bool cabecalhoGrupo_ = false;
};

} // namespace zorv
