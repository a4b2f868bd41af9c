/*
 * Holds the behaviour the document reports share: requerying their row recordsets before a full
 * run, building table recordsets, seeking a document's rows by its code, and loading the company
 * logo from the parameters recordset. AbreTabela leaves its recordset unopened, and
 * PosicionaLinhas opens it on first use. ValoresOrdem turns an order record's money columns into
 * Dinheiro values, and works the discount out exactly in integer ten-thousandths.
 */
#include "RelatorioDocumento.h"

#include <QImage>

#include "GCpMM.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "LinguagemRelatorio.h"
#include "Sessao.h"

namespace zorv {

RelatorioDocumento::RelatorioDocumento(int recursoBase, int formId, QWidget* parent)
    : RelatorioTabelado(recursoBase, formId, parent) {}

RelatorioDocumento::~RelatorioDocumento() = default;

QString RelatorioDocumento::ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg, int vgExporta,
                                              const QString& vgArqDestino, bool vgEnviaEMail) {
    // Printer output skips the requery once the preview's vgContaPg is at least 1, so the rows it
    // prints are the ones the preview read.
    const bool aposPreview = vgObSaida == SaidaRelatorio::Impressora && vgFP() && vgFP()->vgContaPg >= 1;
    if (vgNumPg == PgTodas && !aposPreview) {
        for (GRecordSet* rs : RecordsetsLinhas()) {
            try {
                // Only open recordsets are requeried, and a failed requery is swallowed, so the
                // other recordsets and the run still go on.
                if (rs && rs->state() != 0) rs->Requery();
            } catch (const GErro&) {
            }
        }
    }
    return ReportForm::ProssegueExecucao(vgObSaida, vgNumPg, vgExporta, vgArqDestino, vgEnviaEMail);
}

std::unique_ptr<GRecordSet> RelatorioDocumento::AbreTabela(const QString& tabela, const QString& indice) const {
    auto rs = std::make_unique<GRecordSet>();
    rs->SetDataBase(BancoDados());
    rs->SetSource(tabela);
    if (!indice.isEmpty()) rs->SetIndex(indice);
    return rs;
}

bool RelatorioDocumento::MesmoCodigo(GRecordSet& rs, const QString& coluna, const QVariant& codigo) {
    // Eof is checked first so no field is read past the end. Codes compare as strings, so 7 and
    // "7" match.
    return !rs.Eof() && rs.FieldValue(coluna).toString() == codigo.toString();
}

bool RelatorioDocumento::PosicionaLinhas(GRecordSet& rs, const QString& coluna, const QVariant& codigo) {
    try {
        if (rs.state() == 0) {
            rs.OpenRecordSet();
            // The rows come in the index's order once the table's columns are known.
            rs.SetIndex(rs.Index());
        }
        if (rs.Eof() && rs.Bof()) return false;
        // A ">=" seek lands on the next document's first row when this one has none, so the code
        // is checked after it.
        rs.SeekRecord(QString(), QStringLiteral(">="), {codigo});
        if (rs.NoMatch()) return false;
        return MesmoCodigo(rs, coluna, codigo);
    } catch (const GErro& erro) {
        FalhaDeConsulta(erro);
        return false;
    }
}

QImage RelatorioDocumento::Logo() {
    GRecordSet* p = Parametros();
    if (!p) return {};
    // The hidden media control is made once and kept. Its source is set on every call, so it shows
    // the current parameters row.
    if (!gmmAux_) {
        gmmAux_ = new GCpMM(this);
        gmmAux_->hide();
        gmmAux_->SetDataField(QStringLiteral("Logo"));
    }
    gmmAux_->SetDataSource(p);
    gmmAux_->ShowMedia();
    return gmmAux_->Picture().isNull() ? QImage() : gmmAux_->Picture().Pixmap.toImage();
}

Dinheiro ValoresOrdem::Desconto(Dinheiro total, Dinheiro desconto, bool porPercentual) {
    if (!porPercentual) return desconto;
    // total x rate / 100 exactly, in units of 1e-10, then to cents with halves to even.
    const __int128 produto = __int128(total.DezMilesimos()) * desconto.DezMilesimos();
    const __int128 passo = 100000000; // 1e-10 units in a cent
    __int128 centavos = produto / passo;
    const __int128 resto = produto % passo;
    const __int128 dobro = (resto < 0 ? -resto : resto) * 2;
    // For example, 50% of 0.03 gives 1 cent with an exact half left; 1 is odd, so the result is 2
    // cents. 50% of 0.01 gives 0 cents with a half left; 0 is even, so it stays 0. C++ division
    // truncates toward zero, so a negative product rounds away from zero by -1.
    if (dobro > passo || (dobro == passo && (centavos % 2) != 0)) centavos += produto < 0 ? -1 : 1;
    // Cents times 100 gives ten-thousandths again.
    return Dinheiro::DeDezMilesimos(qint64(centavos * 100));
}

ValoresOrdem ValoresOrdem::DaOrdem(GRecordSet& ordem) {
    auto dinheiro = [&](const char* coluna) {
        return Dinheiro::DeDouble(ordem.FieldValue(QString::fromUtf8(coluna)).toDouble());
    };
    ValoresOrdem v;
    v.total = dinheiro("Valor total");
    v.pecas = dinheiro("Valor total peças");
    v.liquido = dinheiro("Valor total liq");
    // A nonzero "Desc por perc" makes the Desconto column a percentage of the total rather than an
    // amount.
    v.desconto = Desconto(v.total, dinheiro("Desconto"), ordem.FieldValue(QStringLiteral("Desc por perc")).toInt() != 0);
    return v;
}

QString TextoVeiculo(const QVariant& marca, const QVariant& modelo) {
    return marca.toString() + QStringLiteral(" - ") + modelo.toString();
}

QString LinhaEnderecoEmpresa(const QVariant& bairro, const QVariant& cidade, const QVariant& uf) {
    return bairro.toString() + QStringLiteral(" - ") + cidade.toString() + QStringLiteral(" - ") + uf.toString();
}

} // namespace zorv
