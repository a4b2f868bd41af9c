#include "TrabalhoServicoBackup.h"

#include <QMetaObject>
#include <mutex>
#include <thread>

namespace zorv {

// Where a finished job hands its step: cleared under the lock when the object goes, so a job
// either posts before the object's destruction (and the post is discarded with it) or finds
// nobody to post to.
struct TrabalhoServicoBackup::Destino {
    std::mutex trava;
    QObject* receptor = nullptr;
};

TrabalhoServicoBackup::TrabalhoServicoBackup(QObject* parent)
    : QObject(parent), destino_(std::make_shared<Destino>()) {
    destino_->receptor = this;
}

TrabalhoServicoBackup::~TrabalhoServicoBackup() {
    const std::lock_guard<std::mutex> trava(destino_->trava);
    destino_->receptor = nullptr;
}

void TrabalhoServicoBackup::Executa(Trabalho trabalho) {
    std::thread([destino = destino_, trabalho = std::move(trabalho)] {
        Resposta resposta = trabalho();
        const std::lock_guard<std::mutex> trava(destino->trava);
        if (destino->receptor && resposta)
            QMetaObject::invokeMethod(destino->receptor, std::move(resposta), Qt::QueuedConnection);
    }).detach();
}

} // namespace zorv
