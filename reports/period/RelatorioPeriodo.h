#pragma once
#include <QDate>
#include <QVariant>
#include <optional>

#include "Dinheiro.h"
#include "GRecordSet.h"
#include "RelatorioTabelado.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace zorv {

class FormataCampos;
class GBotao;

// The base of the period listings: a "Período" frame above the template's options with the
// initial and final dates (date fields with their calendar buttons), the checks of both dates
// before the template's, the dates read as values (null when empty or not a date), the period
// condition of a listing's statement and the header values "inicial" and "final".
class RelatorioPeriodo : public RelatorioTabelado {
    Q_OBJECT
public:
    // Indexes of the two date fields, after the template's txtCp(0) to txtCp(4).
    enum CampoPeriodo : int { CpInicial = 5, CpFinal = 6 };

    RelatorioPeriodo(int recursoBase, int formId, bool inicialHoje, QWidget* parent = nullptr);
    ~RelatorioPeriodo() override;

    FormataCampos* CampoData(int indice) const { return indice == CpInicial ? fcInicial_ : fcFinal_; }
    QLineEdit* TextoData(int indice) const { return indice == CpInicial ? txtInicial_ : txtFinal_; }
    GBotao* BotaoData(int indice) const { return indice == CpInicial ? botInicial_ : botFinal_; }

    // The period as read from the fields: a date, or null when empty or not a valid date.
    QVariant vgDataInicial, vgDataFinal;

    QGroupBox* Frame4 = nullptr;

protected:
    // "col >= CONVERT(VARCHAR, 'início', 120)) AND col <= CONVERT(VARCHAR, 'fim', 120)", as the
    // listings write the period, the dates in the stored form.
    QString DataLiteral(const QVariant& data) const;

    QVariant Valor(const QString& origem) override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void IniciaProprios() override;
    void CampoProprioFocado(int indice) override;

    // What `le` reads from the listing's row before (passo -1) or after (1) the current one;
    // nothing past either end. The current row stays current.
    template <typename F> auto Vizinho(int passo, F le) -> std::optional<decltype(le())> {
        GRecordSet* rs = RsPrincipal();
        const QVariant marca = rs->BookMark();
        std::optional<decltype(le())> r;
        if (passo < 0)
            rs->MovePrevious();
        else
            rs->MoveNext();
        if (!rs->Eof() && !rs->Bof()) r = le();
        rs->SetBookMark(marca);
        return r;
    }
    // A text column of the listing's current row.
    QString Texto(const char* coluna) const;

    // A page break through Linha against the listing's bottom; true when a page was opened.
    bool Quebra(double altura, double limite, bool iniciavel);

    // Money read from a column of the listing's row, and kept as a running value.
    static Dinheiro Dinheiro_(const QVariant& valor) { return Dinheiro::DeDouble(valor.toDouble()); }
    static QVariant Guarda(Dinheiro d) { return QVariant(qlonglong(d.DezMilesimos())); }
    static Dinheiro Soma(const QVariant& v) { return Dinheiro::DeDezMilesimos(v.toLongLong()); }

private:
    void CriaPeriodo();

    bool inicialHoje_;
    QLabel* labInicial_ = nullptr;
    QLabel* labFinal_ = nullptr;
    QLineEdit* txtInicial_ = nullptr;
    QLineEdit* txtFinal_ = nullptr;
    GBotao* botInicial_ = nullptr;
    GBotao* botFinal_ = nullptr;
    FormataCampos* fcInicial_ = nullptr;
    FormataCampos* fcFinal_ = nullptr;
};

} // namespace zorv
