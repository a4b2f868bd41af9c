#pragma once
#include "RelatorioDocumento.h"

namespace zorv {

// The quotation: its number, customer and date, its items under a header repeated on every
// page the list runs over, and a TOTAL line of its own items.
class frmRel00618 : public RelatorioDocumento {
    Q_OBJECT
public:
    explicit frmRel00618(QWidget* parent = nullptr);
    ~frmRel00618() override;

protected:
    QString SQLBase() const override {
        return QStringLiteral("SELECT * FROM Orçamento ORDER BY [Código do orçamento]");
    }
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    GRecordSet* Fonte(const QString& prefixo) override;
    QVariant Valor(const QString& origem) override;
    QList<GRecordSet*> RecordsetsLinhas() const override { return {itens_.get()}; }

private:
    void CabecalhoItens();

    std::unique_ptr<GRecordSet> itens_;
    bool cabecalhoItens_ = false;
};

} // namespace zorv
