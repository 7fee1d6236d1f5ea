/*
 * Takes a product photo in the browser. The form loads an HTML page into hCamara; the page streams
 * the camera, freezes a frame when clicked, and posts either "saveimg" with the frame as a JPEG
 * data URL or "closeapp" to its parent. abrir stores the product's plu and loads the page. saveimg
 * decodes the picture, adds it to that product's photos, has an open product editor reload its
 * photos, and closes the form.
 */
#include "masterdata/TFotoCaptureForm.h"

#include "common/session_context.h"
#include "masterdata/TFormularioProductosForm.h"
#include "masterdata/product_photos.h"
#include "masterdata/webcam_image.h"

namespace {
// The frame's page: live camera, a click freezes the frame; "Guardar" sends it as JPEG.
constexpr const char* kPagina = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
body{margin:0;font-family:sans-serif;text-align:center}video,canvas{max-width:100%;cursor:pointer}
#acciones{display:none;margin:8px}button{margin:0 6px;padding:6px 14px}
</style></head><body>
<video id="video" autoplay playsinline></video><canvas id="foto" style="display:none"></canvas>
<div id="acciones"><span id="resolucion"></span><br>
<button id="guardar">Guardar</button><button id="otra">Capturar de nuevo</button></div>
<div id="aviso"></div><button id="cerrar">Cerrar</button>
<script>
const video=document.getElementById('video'),foto=document.getElementById('foto');
const acciones=document.getElementById('acciones');
const enviar=(event,params)=>parent.postMessage({event:event,params:params},'*');
navigator.mediaDevices.getUserMedia({video:true}).then(s=>{video.srcObject=s;})
  .catch(()=>{document.getElementById('aviso').textContent='No camera access!';});
video.addEventListener('click',()=>{
  foto.width=video.videoWidth;foto.height=video.videoHeight;
  foto.getContext('2d').drawImage(video,0,0);
  document.getElementById('resolucion').textContent='Resolucion: '+foto.width+' x '+foto.height;
  video.style.display='none';foto.style.display='';acciones.style.display='block';
});
document.getElementById('otra').addEventListener('click',()=>{
  foto.style.display='none';video.style.display='';acciones.style.display='none';
});
document.getElementById('cerrar').addEventListener('click',()=>enviar('closeapp',{}));
document.getElementById('guardar').addEventListener('click',()=>{
  enviar('saveimg',{img:foto.toDataURL('image/jpeg',0.9)});
});
</script></body></html>)html";
}  // namespace

TFotoCaptureForm::TFotoCaptureForm(ui::Session& session) : ui::Form(session) {
  setCaption("Capturar foto desde webcam");
  setModal(true);
  hCamara.setBounds(0, 0, 660, 560);
  // The page sends its events through postMessage, and the picture arrives as the "img" parameter.
  hCamara.onEvent("saveimg", [this](const ui::Params& params) { saveimg(params); });
  hCamara.onEvent("closeapp", [this](const ui::Params&) { close(); });
  onKey(ui::Key::Esc, [this] { close(); });
}

void TFotoCaptureForm::abrir(std::string plu) {
  plu_ = std::move(plu);
  // The page is loaded again on each opening, so a frame frozen earlier is gone and the camera is
  // requested anew.
  hCamara.setHtml(kPagina);
  show();
}

// The picture goes straight to the database: no file is written for it.
void TFotoCaptureForm::saveimg(const ui::Params& params) {
  auto img = params.find("img");
  // A missing "img" and a picture that cannot be decoded end in the same error, and the form stays
  // open.
  auto bytes = img == params.end() ? std::nullopt : masterdata::webcamPicture(img->second);
  if (!bytes) return ui::error(*this, "La imágen recibida de la cámara no es válida.");
  masterdata::addProductPhoto(*common::context(session()).company(), plu_, *bytes);
  // The product editor is refreshed only when it is open and has that type.
  if (auto* editor = dynamic_cast<TFormularioProductosForm*>(session().findForm("TFormularioProductosForm")))
    editor->cargarFotos(true);
  close();
}
