#pragma once
#include <QImage>
#include <QList>
#include <QVariant>
#include <memory>

#include "Dinheiro.h"
#include "RelatorioTabelado.h"

namespace zorv {

class GCpMM;
class GRecordSet;

// The base of the shop's document reports: their layout tables, the document's row
// recordsets read again at every first run, and the record lookups they share.
class RelatorioDocumento : public RelatorioTabelado {
    Q_OBJECT
public:
    RelatorioDocumento(int recursoBase, int formId, QWidget* parent = nullptr);
    ~RelatorioDocumento() override;

    // A first run reads the document rows as they are now.
    QString ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg = PgTodas, int vgExporta = kExportaNenhum,
                              const QString& vgArqDestino = QString(), bool vgEnviaEMail = false) override;

protected:
    // The recordsets of the document's rows, requeried at every first run.
    virtual QList<GRecordSet*> RecordsetsLinhas() const { return {}; }
    // A table's recordset, opened on first use with its index; it lives with the window.
    std::unique_ptr<GRecordSet> AbreTabela(const QString& tabela, const QString& indice) const;
    // Positions the rows of a document with ">=" on its code: true only when the row reached
    // is one of the document's own (false too when they could not be read: FalhaDeConsulta).
    bool PosicionaLinhas(GRecordSet& rs, const QString& coluna, const QVariant& codigo);
    static bool MesmoCodigo(GRecordSet& rs, const QString& coluna, const QVariant& codigo);
    // The company's logo through the preview's media field; null image without one.
    QImage Logo();

private:
    GCpMM* gmmAux_ = nullptr;
};

// The order's amounts as its documents print them, read from the order alone.
struct ValoresOrdem {
    Dinheiro total, pecas, liquido, desconto;
    Dinheiro MaoDeObra() const { return total - pecas; }
    // The discount: a percentage of the total rounded to cents, halves to even, or the amount.
    static Dinheiro Desconto(Dinheiro total, Dinheiro desconto, bool porPercentual);
    static ValoresOrdem DaOrdem(GRecordSet& ordem);
};

// "Marca - Modelo" of a vehicle, and the company's "Bairro - Cidade - Uf".
QString TextoVeiculo(const QVariant& marca, const QVariant& modelo);
QString LinhaEnderecoEmpresa(const QVariant& bairro, const QVariant& cidade, const QVariant& uf);

} // namespace zorv
