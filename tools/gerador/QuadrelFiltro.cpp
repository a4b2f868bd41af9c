#include <QStringList>

#include "FormContract.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Numeros.h"
#include "Quadrel.h"
#include "QuadrelInterno.h"
#include "Recursos.h"
#include "VbDate.h"

namespace zorv {

namespace {

// A field's value as the generator reads it: dates dd/mm/yyyy, numbers with a decimal point
// whatever the regional separator.
QString ValorNoFiltro(const QVariant& v) {
    if (EhNulo(v) || EhVazioVariant(v) || v.typeId() == QMetaType::QByteArray) return {};
    if (const std::optional<VbDate> d = DataDoVariant(v))
        return d->Data().toString(QStringLiteral("dd/MM/yyyy"));
    if (VariantNumerico(v)) return CStr(v).replace(u',', u'.');
    return v.toString();
}

struct FalhaFiltro {
    long numero;
    QString descricao;
};

// The fields of one "{...}" group, each as "|name|value".
QString CamposDoGrupo(GRecordSet& rs, const QString& lista) {
    const QList<RecordsetCampo> campos = rs.Fields();
    QString r;
    const auto junta = [&r](const RecordsetCampo& c) {
        const QString valor = ValorNoFiltro(c.Value());
        // The generator splits the filter at bars and reads it up to a NUL: either one in a
        // name or a value would make it read other fields than these.
        if (quadrel::TemSeparador(c.Name()) || quadrel::TemSeparador(valor))
            throw FalhaFiltro{quadrel::kErroArgumento,
                              CarregaResStringParam(quadrel::kTextoSeparadorNoCampo, QStringList{c.Name()})};
        r += u'|' + c.Name() + u'|' + valor;
    };
    if (lista.trimmed() == u'*') {
        for (const RecordsetCampo& c : campos)
            junta(c);
        return r;
    }
    for (const QString& parte : lista.split(u',')) {
        const QString nome = parte.trimmed();
        if (nome.isEmpty()) continue;
        const auto c = std::find_if(campos.begin(), campos.end(), [&nome](const RecordsetCampo& c) {
            return c.Name().compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (c == campos.end())
            throw FalhaFiltro{quadrel::kErroItemAusente,
                              CarregaResStringParam(quadrel::kTextoCampoAusente, QStringList{nome})};
        junta(*c);
    }
    return r;
}

// The record the active form shows; null when it shows none.
GRecordSet* RegistroMostrado() {
    FormContract* form = FormAtivo();
    GRecordSet* rs = form ? form->vgTb() : nullptr;
    if (!rs || rs->state() == 0 || rs->Eof() || rs->Bof()) return nullptr;
    return rs;
}

} // namespace

std::optional<QString> Quadrel::TR_MontaFiltro(const QString& filtro) {
    if (!filtro.contains(u'{')) return filtro;
    try {
        GRecordSet* rs = RegistroMostrado();
        if (!rs) throw FalhaFiltro{quadrel::kErroSemRegistro, CarregaResString(quadrel::kTextoSemRegistro)};
        QString r;
        qsizetype i = 0;
        while (i < filtro.size()) {
            const qsizetype abre = filtro.indexOf(u'{', i);
            if (abre < 0) {
                r += filtro.mid(i);
                break;
            }
            const qsizetype fecha = filtro.indexOf(u'}', abre + 1);
            if (fecha < 0)
                throw FalhaFiltro{
                    quadrel::kErroArgumento,
                    CarregaResStringParam(quadrel::kTextoChaveAberta, QStringList{filtro.mid(abre)})};
            r += filtro.mid(i, abre - i) + CamposDoGrupo(*rs, filtro.mid(abre + 1, fecha - abre - 1));
            i = fecha + 1;
        }
        return r;
    } catch (const FalhaFiltro& f) {
        quadrel::MostraErro("TR_MontaFiltro", f.numero, f.descricao);
    } catch (const GErro& e) {
        quadrel::MostraErro("TR_MontaFiltro", e.Numero(), e.Descricao());
    }
    return std::nullopt;
}

} // namespace zorv
