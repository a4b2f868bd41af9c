#include "CampoTransferencia.h"

#include "GErro.h"
#include "Numeros.h"
#include "Textos.h"
#include "VbDate.h"

namespace zorv {

QString CampoTransferencia::FormataPadrao(const QVariant& valor, const QString& mascara, int tipo) {
    if (EhVazioVariant(valor) || EhNulo(valor)) return {};
    if (tipo == 2 || EhData(valor)) {
        // A stored date read back as text ("yyyy-mm-dd hh:mm:ss") is shown as a date.
        if (valor.typeId() == QMetaType::QString)
            if (const auto d = VbDate::DeTexto(valor.toString()))
                return Formata(QVariant::fromValue(*d), MascaraParaFormato(mascara));
        return Formata(valor, MascaraParaFormato(mascara));
    }
    if (valor.typeId() == QMetaType::QString) return valor.toString();
    try {
        return CStr(valor);
    } catch (const GErro&) {
        return {};
    }
}

} // namespace zorv
