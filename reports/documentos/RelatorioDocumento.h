#pragma once
#include <QImage>
#include <QList>
#include <QVariant>
#include <memory>
#include <span>

#include "Dinheiro.h"
#include "ReportForm.h"

namespace zorv {

class GCpMM;
class GRecordSet;

// One element of a layout table: a fixed text (texto) or a value read by its origin, at x and
// at y below the table's base line, with its whole attribute text and its mask.
struct ElementoLayout {
    double x, y;
    const char* atributos;
    const char* mascara = nullptr;
    const char* texto = nullptr;
    const char* origem = nullptr;
};

// One rule of a layout table, its y values below the table's base line.
struct ReguaLayout {
    double x1, y1, x2, y2;
};

// The base of the shop's document reports: their layout tables drawn by one routine per
// table kind, the value of an origin ("tabela:coluna" or a computed name), and the record
// lookups they share.
class RelatorioDocumento : public ReportForm {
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
    // The value of an origin ("pagina" the shown page, "impressao" the run's date and time);
    // an invalid value leaves the element out.
    virtual QVariant Valor(const QString& origem);
    // The recordset an origin's prefix names ("os", "cli", ...); null when none or when it
    // has no current row of the document.
    virtual GRecordSet* Fonte(const QString& prefixo);

    void DesenhaTabela(std::span<const ElementoLayout> tabela, double base = 0);
    void DesenhaReguas(std::span<const ReguaLayout> reguas, double base = 0);
    void Regua(double x1, double y1, double x2, double y2);

    // A table's recordset, opened on first use with its index; it lives with the window.
    std::unique_ptr<GRecordSet> AbreTabela(const QString& tabela, const QString& indice) const;
    // Positions the rows of a document with ">=" on its code: true only when the row reached
    // is one of the document's own.
    static bool PosicionaLinhas(GRecordSet& rs, const QString& coluna, const QVariant& codigo);
    static bool MesmoCodigo(GRecordSet& rs, const QString& coluna, const QVariant& codigo);
    // A lookup by key; false (and no current row to read) when nothing is found.
    static bool Procura(GRecordSet& rs, const QString& indice, const QVariantList& chave);

    // The company parameters row; null when the program has none open.
    static GRecordSet* Parametros();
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
