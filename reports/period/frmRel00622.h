#pragma once
#include <QHash>
#include <memory>
#include <optional>

#include "RelatorioPeriodo.h"

namespace zorv {

// "Movimento de vendas": the items of the orders entered within the period, one line per run of
// neighbouring items whose parts share a catalogue description (the first item's code and own
// description, the run's quantity and subtotal), and the closing total. An item without a
// catalogue row forms a line of its own.
class frmRel00622 : public RelatorioPeriodo {
    Q_OBJECT
public:
    explicit frmRel00622(QWidget* parent = nullptr);
    ~frmRel00622() override;

    // The catalogue, kept on the part of the listing's current item.
    std::unique_ptr<GRecordSet> vgRsPecas;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override { return QStringLiteral("SELECT TOP 1 * FROM [Itens da os]"); }
    void PosicionaRelacoes() override;
    void IniciaContinuacao() override;
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    void DesenhaFimDados() override;

private:
    // The catalogue description of a part; nothing when the part has no catalogue row.
    std::optional<QString> DescricaoCatalogo(const QString& codigo);

    QHash<QString, std::optional<QString>> catalogo_;
    bool linhaIniciada_ = false;
};

} // namespace zorv
