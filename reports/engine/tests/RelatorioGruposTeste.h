#pragma once
// A grouped listing over "Peças ou serviços" on the report-form template: parts by group, a
// heading per group, neighbouring parts of one description merged into one line (its first
// part with the description, the others below it, then the line's sum), a group footer with
// the group's subtotal and a closing band with the grand total. It carries four running values
// from page to page (group sum, grand sum, group count, grand count) and prints them in every
// page header. The group and line state come from the neighbouring rows, so a page started
// directly knows it. Each page remembers the kind of break that opened it.
#include <QMap>
#include <QVariant>
#include <optional>

#include "GErro.h"
#include "GRecordSet.h"
#include "ReportForm.h"

namespace zorv::teste {

class RelatorioGruposTeste : public ReportForm {
public:
    // Where a break was taken.
    enum Quebra { QuebraGrupo, QuebraDetalhe, QuebraDentroLinha, QuebraSomaLinha, QuebraRodape, QuebraFim };
    static constexpr double kPasso = 6;
    static constexpr double kTopoCorpo = 40;
    inline static const QString kMascara = QStringLiteral("9.999.999,99");

    explicit RelatorioGruposTeste(GDataBase* banco, double limite = 286)
        : ReportForm(99900, 9002), banco_(banco), limite_(limite) {
        setObjectName(QStringLiteral("frmRelGruposTeste"));
        setWindowTitle(QStringLiteral("Peças por grupo"));
        Carrega();
    }

    // The break that opened each page, and the running values its header showed (pages that
    // went out only).
    QMap<long, Quebra> quebras;
    QMap<long, QVector<QVariant>> valoresCabecalho;
    // A row is listed only when its price reaches this.
    double precoMinimo = 0;
    // Errors the run meets when it asks for its database (a statement that keeps failing).
    mutable QList<long> falhasBanco;
    mutable int pedidosBanco = 0;
    // Runs inside the closing band, once per band drawn.
    int fimDados = 0;

protected:
    GDataBase* BancoDados() const override {
        ++pedidosBanco;
        if (!falhasBanco.isEmpty())
            throw GErro(falhasBanco.takeFirst(), QStringLiteral("OpenRecordSet"),
                        QStringLiteral("falha de teste"));
        return banco_;
    }
    QString SQLBase() const override {
        return QStringLiteral(
            "SELECT [Código da peça], [Descrição], [Preço de venda], [Grupo] FROM [Peças ou serviços] "
            "ORDER BY [Grupo], [Código da peça]");
    }
    void IniciaContinuacao() override { vgContinuacao = {0.0, 0.0, 0, 0}; }
    void DesenhaMoldura() override {
        quebras[PaginaAtual()] = quebra_;
        if (!vgFP()->vgProcuraPg) valoresCabecalho[PaginaAtual()] = vgContinuacao;
        Item(QStringLiteral("PEÇAS POR GRUPO"), 10, 10, QStringLiteral("F=Arial|S=12|B=1"));
        Item(QStringLiteral("Página ") + QString::number(PaginaAtual()), 160, 10,
             QStringLiteral("F=Arial|S=9"));
        for (int i = 0; i < 4; ++i)
            Item(vgContinuacao[i], 20 + 40 * i, 20, QStringLiteral("F=Arial|S=9"),
                 i < 2 ? kMascara : QString());
        vgPosLin = kTopoCorpo;
    }
    void DesenhaRegistro() override {
        if (!Imprimivel()) return;
        GRecordSet* rs = RsPrincipal();
        const QString grupo = rs->FieldValue(QStringLiteral("Grupo")).toString();
        const QString descricao = rs->FieldValue(QStringLiteral("Descrição")).toString();
        const double preco = rs->FieldValue(QStringLiteral("Preço de venda")).toDouble();
        const auto antes = Vizinho(-1), depois = Vizinho(1);
        const bool inicioGrupo = !antes || antes->first != grupo;
        const bool fimGrupo = !depois || depois->first != grupo;
        const bool inicioLinha = inicioGrupo || antes->second != descricao;
        const bool fimLinha = fimGrupo || depois->second != descricao;
        if (inicioGrupo) {
            vgContinuacao[0] = 0.0;
            vgContinuacao[2] = 0;
            quebra_ = QuebraGrupo;
            Linha(2 * kPasso, limite_, true);
            Item(QStringLiteral("Grupo: ") + grupo, 10, vgPosLin, QStringLiteral("F=Arial|S=9|B=1"));
            vgPosLin += kPasso;
        }
        if (inicioLinha) {
            somaLinha_ = 0;
            partesLinha_ = 0;
        }
        quebra_ = inicioLinha ? QuebraDetalhe : QuebraDentroLinha;
        Linha(kPasso, limite_, false);
        vgContinuacao[0] = vgContinuacao[0].toDouble() + preco;
        vgContinuacao[1] = vgContinuacao[1].toDouble() + preco;
        vgContinuacao[2] = vgContinuacao[2].toInt() + 1;
        vgContinuacao[3] = vgContinuacao[3].toInt() + 1;
        somaLinha_ += preco;
        ++partesLinha_;
        Item(rs->FieldValue(QStringLiteral("Código da peça")), 10, vgPosLin, QStringLiteral("F=Arial|S=9"));
        if (inicioLinha) Item(descricao, 40, vgPosLin, QStringLiteral("F=Arial|S=9"));
        Item(preco, 150, vgPosLin, QStringLiteral("F=Arial|S=9"), kMascara);
        vgPosLin += kPasso;
        if (fimLinha && partesLinha_ > 1) {
            quebra_ = QuebraSomaLinha;
            Linha(kPasso, limite_, false);
            Item(QStringLiteral("Soma da linha"), 40, vgPosLin, QStringLiteral("F=Arial|S=9|I=1"));
            Item(somaLinha_, 150, vgPosLin, QStringLiteral("F=Arial|S=9|I=1"), kMascara);
            vgPosLin += kPasso;
        }
        if (fimGrupo) {
            quebra_ = QuebraRodape;
            Linha(kPasso, limite_, false);
            Item(QStringLiteral("Subtotal ") + QString::number(vgContinuacao[2].toInt()), 40, vgPosLin,
                 QStringLiteral("F=Arial|S=9|B=1"));
            Item(vgContinuacao[0], 150, vgPosLin, QStringLiteral("F=Arial|S=9|B=1"), kMascara);
            vgPosLin += kPasso;
        }
    }
    void DesenhaFimDados() override {
        ++fimDados;
        quebra_ = QuebraFim;
        Linha(2 * kPasso, limite_, true);
        Item(QStringLiteral("Total geral ") + QString::number(vgContinuacao[3].toInt()), 40,
             vgPosLin + kPasso, QStringLiteral("F=Arial|S=9|B=1"));
        Item(vgContinuacao[1], 150, vgPosLin + kPasso, QStringLiteral("F=Arial|S=9|B=1"), kMascara);
        vgPosLin += 2 * kPasso;
    }

private:
    bool Imprimivel() {
        return RsPrincipal()->FieldValue(QStringLiteral("Preço de venda")).toDouble() >= precoMinimo;
    }
    // Group and description of the nearest listed row before (-1) or after (1).
    std::optional<std::pair<QString, QString>> Vizinho(int passo) {
        GRecordSet* rs = RsPrincipal();
        const QVariant marca = rs->BookMark();
        std::optional<std::pair<QString, QString>> r;
        for (;;) {
            if (passo < 0)
                rs->MovePrevious();
            else
                rs->MoveNext();
            if (rs->Eof() || rs->Bof()) break;
            if (Imprimivel()) {
                r = std::pair(rs->FieldValue(QStringLiteral("Grupo")).toString(),
                              rs->FieldValue(QStringLiteral("Descrição")).toString());
                break;
            }
        }
        rs->SetBookMark(marca);
        return r;
    }

    GDataBase* banco_;
    double limite_;
    Quebra quebra_ = QuebraGrupo;
    double somaLinha_ = 0;
    int partesLinha_ = 0;
};

} // namespace zorv::teste
