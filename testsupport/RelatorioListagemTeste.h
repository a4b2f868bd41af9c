#pragma once
// A listing report over "Peças ou serviços" built on the report-form template: one line per
// part, a second line for parts that have a group (so some pages begin inside a record and
// cannot be started directly), and a running sum of the sale prices carried from page to
// page ("Transporte") as its first continuation value.
#include <QVariant>

#include "GRecordSet.h"
#include "ReportForm.h"

namespace zorv::teste {

class RelatorioListagemTeste : public ReportForm {
public:
    static constexpr double kPasso = 8;  // mm per line
    static constexpr double kTopoCorpo = 30;
    // The column's own mask, as the field controller writes it.
    inline static const QString kMascaraPreco = QStringLiteral("9.999.999,99");

    explicit RelatorioListagemTeste(GDataBase* banco, const QString& colunaExtra = QString(), bool desenhaNada = false)
        : ReportForm(kRecursoAusente, 9001), banco_(banco), colunaExtra_(colunaExtra), desenhaNada_(desenhaNada) {
        setObjectName(QStringLiteral("frmRelListagemTeste"));
        setWindowTitle(QStringLiteral("Listagem de peças"));
        Carrega();
    }

    // Frames drawn (every page begun, searched or not) and those that went out.
    int molduras = 0;
    int moldurasComSaida = 0;

protected:
    // A block of the resource file that holds no texts: the window keeps its design captions.
    static constexpr int kRecursoAusente = 99900;

    GDataBase* BancoDados() const override { return banco_; }
    QString SQLBase() const override {
        return QStringLiteral("SELECT [Código da peça], [Descrição], [Preço de venda], [Grupo]") + colunaExtra_ +
               QStringLiteral(" FROM [Peças ou serviços] ORDER BY [Código da peça]");
    }
    void DesenhaMoldura() override {
        ++molduras;
        if (PaginaAtual() >= 1 && !vgFP()->vgProcuraPg) ++moldurasComSaida;
        Item(QStringLiteral("LISTAGEM DE PEÇAS"), 10, 10, QStringLiteral("F=Arial|S=12|B=1"));
        Item(QStringLiteral("Página ") + QString::number(PaginaAtual()), 160, 10, QStringLiteral("F=Arial|S=9"));
        Item(QStringLiteral("Transporte"), 10, 20, QStringLiteral("F=Arial|S=9"));
        Item(vgContinuacao[0].toDouble(), 150, 20, QStringLiteral("F=Arial|S=9"), kMascaraPreco);
        vgPosLin = kTopoCorpo;
    }
    void DesenhaRegistro() override {
        if (desenhaNada_) return;
        GRecordSet* rs = RsPrincipal();
        const double preco = rs->FieldValue(QStringLiteral("Preço de venda")).toDouble();
        Linha(kPasso);
        Item(rs->FieldValue(QStringLiteral("Código da peça")), 10, vgPosLin, QStringLiteral("F=Arial|S=9"));
        Item(rs->FieldValue(QStringLiteral("Descrição")), 40, vgPosLin, QStringLiteral("F=Arial|S=9"));
        Item(preco, 150, vgPosLin, QStringLiteral("F=Arial|S=9"), kMascaraPreco);
        vgPosLin += AjustaLinhaTexto(kPasso);
        const QString grupo = rs->FieldValue(QStringLiteral("Grupo")).toString();
        if (!grupo.isEmpty()) {
            Linha(kPasso);
            Item(QStringLiteral("Grupo: ") + grupo, 40, vgPosLin, QStringLiteral("F=Arial|S=8|I=1"));
            vgPosLin += AjustaLinhaTexto(kPasso);
        }
        vgContinuacao[0] = vgContinuacao[0].toDouble() + preco;
    }

private:
    GDataBase* banco_;
    QString colunaExtra_;
    bool desenhaNada_;
};

} // namespace zorv::teste
