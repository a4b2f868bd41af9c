#include <QPointer>

#include "GCpMM.h"
#include "GErro.h"
#include "GRecordSet.h"

namespace zorv {

// The program's recordset as a media source: the column by name, read and written whole.
class GCpMM::FonteRecordset : public FonteMidia {
public:
    explicit FonteRecordset(GRecordSet* rs) : rs_(rs) {}
    QVariant LeColuna(const QString& campo) override { return Rs().FieldValue(campo); }
    void GravaColuna(const QString& campo, const QVariant& valor) override {
        Rs().SetFieldValue(campo, valor);
    }
    // The rows are held in memory: a write needs the record in edit mode first.
    void PreparaEdicao() override {
        if (Rs().Status() == 1) Rs().Edit();
    }
    void Atualiza() override { Rs().Update(); }

private:
    // A recordset released before the field leaves it unbound, as an unset object would.
    GRecordSet& Rs() const {
        if (!rs_)
            throw GErro(91, QStringLiteral("GCpMM"),
                        QStringLiteral("O registro do campo de mídia foi fechado"));
        return *rs_;
    }
    QPointer<GRecordSet> rs_;
};

GRecordSet* GCpMM::DataSource() const {
    return static_cast<GRecordSet*>(recordset_.data());
}

void GCpMM::SetDataSource(GRecordSet* fonte) {
    fonteRecordset_ = fonte ? std::make_unique<FonteRecordset>(fonte) : nullptr;
    fonte_ = fonteRecordset_.get();
    recordset_ = fonte;
}

} // namespace zorv
