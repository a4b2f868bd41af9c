/*
 * The vehicle-make catalogue form: it gives FormCatalogo a single shared configuration and adds a
 * models grid beside it. The panel is shifted right to leave room for a side logo, and the form is
 * widened by the same amount. Model rows are checked by ValidaModelo, stamped with the make's
 * description before they are written, and loaded by a query built from that description.
 */
#include "frmFrm00603.h"

#include "ColunasGrade.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GradesCliente.h"
#include "GRecordSet.h"
#include "RegrasFornecedores.h"
#include "TipoColuna.h"
#include "Twips.h"

namespace zorv {

namespace {

const QString kColunaMarca = QStringLiteral("Descrição da marca");
constexpr int kMargemLogo = 600;               // twips left for the side logo
constexpr QRect kGradeModelos(600, 900, 3180, 4590); // twips

const ColunaGrade kColunasModelos[] = {
    {"Descrição do modelo", "Descrição do modelo", TIPO_TEXTO, "@!", 20, "", "", "", 2460},
};

// The pop-up options for saving columns, bars and stripes.
constexpr int kSemSalvarColunasBarrasListrasFrm00603 = 7;

} // namespace

// The configuration is built once, on first use, and the same object is returned every time, both
// to the base class and to the width calculation below.
const ConfiguracaoCatalogo& frmFrm00603::Configuracao() {
    static const ConfiguracaoCatalogo config{603,
                                             "Marca do veiculo",
                                             "Descrição da marca",
                                             20,
                                             15420,
                                             15425,
                                             15426,
                                             "Descrição da marca",
                                             true,
                                             false,
                                             true,
                                             "Descrição da marca não pode ser vazio!",
                                             4080,
                                             5820,
                                             QRect(1800, 240, 1980, 255),
                                             QRect(0, 240, 1740, 240),
                                             true};
    return config;
}

frmFrm00603::frmFrm00603(QWidget* parent) : FormCatalogo(Configuracao(), parent) {
    setObjectName(QStringLiteral("frmFrm00603"));
    logotipo_ = QStringLiteral("Marca do Veículo");
    // The panel moves right by the logo margin, and the form's width below adds the same margin,
    // e.g. configured width 4080 plus 600 twips.
    if (QWidget* painel = Painel0()) painel->move(painel->x() + PixelsX(kMargemLogo), painel->y());
    auto* grade = new GListV(this);
    grade->setObjectName(QStringLiteral("Grid(0)"));
    grade->setGeometry(RetanguloEmPixels(kGradeModelos));
    resize(PixelsX(Configuracao().largura + kMargemLogo), height());
    DeclaraGrade(grade, QStringLiteral("Modelo"),
                 [this](int, const QVariantList& c, int op, int, int, bool& ok, int& saida, QString& msg) {
                     return TrataGradeModelos(c, op, ok, saida, msg);
                 });
}

void frmFrm00603::ColunasDaGrade(int, GListV& grade) {
    if (GListVLista* l = grade.Lista()) {
        // The grid shows its caption, unlike the default, and has the same save options disabled
        // as the other detail grids.
        l->Define(PropGrade::HideCaption, false);
        l->Define(PropGrade::Caption, QStringLiteral("Modelos"));
        l->SpecialPopupDisabled(kSemSalvarColunasBarrasListrasFrm00603);
    }
    AdicionaColunas(grade, kColunasModelos);
}

QVariant frmFrm00603::TrataGradeModelos(const QVariantList& Columns, int op, bool& ok, int& errColumn,
                                        QString& errorMessage) {
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        clientes::AplicaRecusa(fornecedores::ValidaModelo(Columns), ok, errColumn, errorMessage);
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        // The model row's "Marca" column gets the make's description, not a code.
        if (GRecordSet* rs = RecordsetDaGrade(0)) rs->SetFieldValue(QStringLiteral("Marca"), TextoDaLinha(kColunaMarca));
        return {};
    case RETORNO_SQL_DETALHE:
        // The models shown are those whose make matches the current description.
        return fornecedores::SqlGradeModelos(TextoDaLinha(kColunaMarca));
    default:
        return {};
    }
}

} // namespace zorv
