"""Rows of other languages that the message tables give in prose, transcribed by hand.

MANUAL_ROWS: key -> {language: value}. A value is a pattern ("text {name}"), a dict of
plural forms, or {"sameAs": key}. LANGUAGE_NOTES: rules per language that fix only part
of a text; they go into the language file for whoever writes that language's texts.
"""


def same(key):
    return {"sameAs": key}


def each(value, langs):
    return {l: value for l in langs}


ALL8 = ["ar", "de", "es", "fr", "it", "pt", "ru", "tr"]

MANUAL_ROWS = {
    "authSignUpLink": {"ar": "إنشاء حساب", "de": "Konto erstellen", "ru": "Создать аккаунт",
                       "tr": "Hesap oluştur"},
    "appLanguageAutomatic": {**each(same("catalogAudioAutomatic"), ["ar", "de", "fr", "pt", "ru", "tr"]),
                             "es": "Automático", "it": "Automatica"},
    "catalogAudioAutomatic": {"ar": "تلقائي", "de": "Automatisch", "fr": "Automatique", "pt": "Automático",
                              "ru": "Автоматически", "tr": "Otomatik", "es": "Automático"},
    "appVersionLabel": {"en": "Version {version} (build {build})", "fr": "Version {version} (build {build})",
                        "de": "Version {version} (Build {build})"},
    "changePasswordButton": {**each(same("changePasswordTitle"), ["ar", "de", "es", "fr", "it", "pt", "tr"]),
                             "ru": "Сменить пароль"},
    "clearAppCacheConfirm": {**each(same("clearWatchHistoryConfirm"), ["ar", "de", "it", "pt", "ru", "tr"]),
                             "es": "Vaciar", "fr": "Vider"},
    "clearWatchHistoryConfirm": {"ar": "مسح", "de": "Leeren", "it": "Svuota", "pt": "Limpar", "ru": "Очистить",
                                 "tr": "Temizle"},
    "performanceModeOff": each(same("disabled"), ["es", "fr", "pt"]),
    "disabled": {"es": "Desactivado", "fr": "Désactivé", "pt": "Desativado"},
    "setPasswordButton": each(same("setPasswordTitle"), ALL8),
    "startupProfileAskEveryTime": {"de": "Jedes Mal fragen", "es": "Preguntar cada vez",
                                   "fr": "Demander à chaque fois", "it": "Chiedi ogni volta",
                                   "pt": "Perguntar sempre", "ru": "Спрашивать каждый раз",
                                   "tr": "Her seferinde sor"},
    "playlistInputModeXtream": {**each("Xtream Codes", ["ar", "de", "it", "pt", "ru", "tr"]),
                                "es": "Códigos Xtream", "fr": "Codes Xtream"},
    "playlistRefreshingShort": each(same("playlistRefreshSettingsSection"), ["de", "fr", "it", "ru"]),
    "playlistRefreshSettingsSection": {"de": "Aktualisierung", "fr": "Actualisation", "it": "Aggiornamento",
                                       "ru": "Обновление"},
    "catalogQualityAuto": {"pt": "Auto", "tr": same("catalogAudioAutomatic"), "ru": "Авто"},
    "catalogSubtitleAutomatic": each(same("catalogAudioAutomatic"), ALL8),
    "catalogSubtitleProfileLanguage": each(same("catalogAudioProfileLanguage"), ALL8),
    "hiddenCategoriesTitle": each(same("hiddenCategoriesApplySettingCategories"), ALL8),
    "manageFavoritesShowAll": {**each(same("hiddenCategoriesShowAll"), ["fr", "it", "pt", "ru", "tr"]),
                               "ar": "عرض الكل", "de": "Alle anzeigen", "es": "Ver todo"},
    "hiddenCategoriesShowAll": {"fr": "Tout afficher", "it": "Mostra tutto", "pt": "Mostrar tudo",
                                "ru": "Показать все", "tr": "Tümünü göster"},
    "seasonWatchedCount": {"ar": "تمت مشاهدة {count}", "de": "{count} gesehen", "ru": "Просмотрено: {count}",
                           "tr": "{count} izlendi"},
    "seasonFinishedTitle": {"tr": "{season}. sezon bitti"},
    "startNextSeason": {"tr": "{season}. sezonu başlat"},
    "catchupStartOver": {"ar": "المشاهدة من البداية", "de": "Von Anfang an ansehen", "es": "Ver desde el principio",
                         "fr": "Revoir depuis le début", "ru": "Смотреть с начала", "tr": "Baştan izle",
                         "it": "Guarda dall'inizio", "pt": "Ver desde o início"},
    "liveDiscoveryOnNow": each(same("catchupOnAirNow"), ["ar", "de", "ru"]),
    "catchupOnAirNow": {"ar": "يُعرض الآن", "de": "Läuft gerade", "ru": "Сейчас в эфире"},
    "searchGeneric": {"fr": "Rechercher", "ru": "Поиск"},
    "deleteAccountButton": {**each(same("deleteAccountTitle"), ["ar", "de", "es", "fr", "it", "pt", "tr"]),
                            "ru": "Удалить аккаунт"},
    "deleteAccountTitle": {"ar": "حذف الحساب", "de": "Konto löschen", "es": "Eliminar la cuenta",
                           "fr": "Supprimer le compte", "it": "Elimina l'account", "pt": "Excluir conta",
                           "tr": "Hesabı sil", "ru": "Удаление аккаунта"},
    "profilesClearDataOk": {"ar": "مسح", "es": "Vaciar", "fr": "Vider", "de": "Zurücksetzen", "it": "Reimposta",
                            "pt": "Redefinir", "ru": "Сбросить", "tr": "Sıfırla"},
    "football": {"fr": "Foot"},
    "footballNotCovered": {"ru": "Пока недоступно для страны: {country}"},
    "sportsHubOn": {"tr": "kanal:"},
    "sportsPickFeedMessage": {"ru": "Какая трансляция показывает матч «{match}», не объявлено, поэтому вот все."},
    "sportsHubAll": {"ar": "الكل", "de": "Alle", "es": "Todo", "fr": "Tout", "ru": "Все", "tr": "Tümü",
                     "it": "Tutto", "pt": "Tudo"},
    "sportsHubReplay": {"de": "Replay", "fr": "Replay", "it": "Replay", "pt": "Replay", "es": "Repetición",
                        "ar": "إعادة", "ru": "Повтор", "tr": "Tekrar"},
    "sportsHubWatch": {"de": "Ansehen", "es": "Ver", "fr": "Regarder", "it": "Guarda", "pt": "Assistir",
                       "ru": "Смотреть", "tr": "İzle", "ar": "شاهد"},
    "sportsOnAir": {"ar": "مباشر", "de": "Live", "it": "Diretta", "pt": "Ao vivo", "ru": "Эфир", "tr": "Canlı",
                    "es": "En directo", "fr": "En direct"},
    "sportsRecommendationUndo": {"fr": "Annuler", "it": "Annulla"},
    "sportsStandingsGroup": {"es": "Grupo {group}"},
    "aiSearchRawSourcesMessage": {
        "pt": "Desative \"{setting}\" em Definições > {section} para a usar.",
        "tr": "Kullanmak için Ayarlar > {section} bölümünde \"{setting}\" seçeneğini kapatın."},
    "aiSearchTitle": {"ar": "البحث بالذكاء الاصطناعي", "de": "KI-Suche", "es": "Búsqueda IA", "fr": "Recherche IA",
                      "it": "Ricerca IA", "pt": "Busca com IA", "ru": "ИИ-поиск", "tr": "Yapay zekâ ile arama"},
    "supportReportSend": {"ar": "إرسال", "de": "Senden", "es": "Enviar", "fr": "Envoyer", "it": "Invia",
                          "pt": "Enviar", "ru": "Отправить", "tr": "Gönder"},
    "supportReportDialogTitle": each(same("supportReportTitle"), ALL8),
    "aiSearchAction": {"es": "Buscar", "pt": "Buscar", "it": "Cerca", "ru": "Найти", "tr": "Ara"},
    "supportReportSending": {"es": "Enviando…", "pt": "Enviando…"},
    # prose rows that fix whole texts
    "favoriteFolderNameHint": {"fr": "Sport, Info, TNT"},
    "storageGigabytes": {"fr": "{size} Go", "ru": "{size} ГБ", "ar": "{size} جيجابايت",
                         "de": "{size} GB", "es": "{size} GB", "it": "{size} GB", "pt": "{size} GB",
                         "tr": "{size} GB"},
    "appUpdateAvailableInstallDetail": {"de": "Klicke, um Version {version} zu installieren"},
    "appUpdateInstallAction": {"de": "Auf {version} aktualisieren", "tr": "{version} sürümüne güncelle"},
    "providerConnectionsValue": {"tr": "{active} / {max}"},
    "providerConnectionsMaxOnly": {"de": "max. {max}", "it": "max {max}", "pt": "máx. {max}",
                                   "ru": "максимум {max}", "tr": "en fazla {max}"},
    "hiddenCategoriesApplyPartial": {
        "tr": "{total} profilin {applied} tanesine uygulandı. Diğerleri için tekrar dene."},
    "errorWithMessage": {"fr": "Erreur : {message}"},
    "tvPairExpiresIn": {"tr": "Süresi dolmasına: {remaining}"},
    "formula1NotCoveredMessage": {
        "ru": "Расписание Формулы 1 пока не охватывает каналы страны: {country}.",
        "tr": "Formula 1 programları henüz {country} kanallarını kapsamıyor."},
    "nbaNoChannel": each(same("cricketNoChannel"), ALL8),
    "tennisNoChannel": {**each(same("cricketNoChannel"), ["es", "fr", "it", "pt", "ru", "tr"]),
                        "ar": "لا توجد قنوات لهذه المباريات", "de": "Kein Sender für diese Matches"},
    "nbaNoGameMessage": each(same("cricketNoMatchMessage"), ["ar", "de", "es", "fr", "pt"]),
    "cricketColPlayed": each(same("sportsStandingsPlayed"), ["de", "es", "fr", "it", "pt", "ru", "tr"]),
    "cricketColWon": each(same("sportsStandingsWon"), ["de", "es", "fr", "it", "pt", "ru", "tr"]),
    "cricketColLost": each(same("sportsStandingsLost"), ["de", "es", "fr", "it", "pt", "ru", "tr"]),
    "cricketColPoints": each(same("sportsStandingsPoints"), ["de", "es", "fr", "it", "pt", "ru", "tr"]),
    # texts that a row names as equal to another language's or another key's text
    "playerVideoFill": {"ar": "ملء الشاشة"},
    "watchNow": {"ru": "Смотреть"},
    "appCacheSection": {"pt": "Cache", "de": "Cache", "fr": "Cache", "it": "Cache"},
    "playlist": {"pt": "Playlist", "de": "Playlist", "fr": "Playlist", "it": "Playlist"},
    "providerExpiration": {"fr": "Expiration"},
    "catalogQualityHdMax": {"it": "HD max", "pt": "HD máx.", "es": "HD máx."},
    "navHome": {"it": "Home", "ar": "الرئيسية", "de": "Start", "es": "Inicio"},
    "navSeries": {"es": "Series", "pt": "Séries", "fr": "Séries"},
    "releaseNotesAction": {"es": "Novedades", "fr": "Nouveautés", "it": "Novità", "pt": "Novidades"},
    "formula1ReplayTooltip": {"ar": "المشاهدة من البداية", "de": "Von Anfang an ansehen",
                              "es": "Ver desde el principio", "fr": "Revoir depuis le début",
                              "ru": "Смотреть с начала", "tr": "Baştan izle"},
}

# Texts the app's own views need that no table lists (placeholder pages, the router's error
# page): key -> every language's text.
APP_KEYS = {
    "routeNotFound": {"en": "Page not found", "ar": "الصفحة غير موجودة", "de": "Seite nicht gefunden",
                      "es": "Página no encontrada", "fr": "Page introuvable", "it": "Pagina non trovata",
                      "pt": "Página não encontrada", "ru": "Страница не найдена", "tr": "Sayfa bulunamadı"},
    # the account screens' failure messages, one per kind of failure the backend client reports
    "authErrorWrongCredentials": {"en": "Wrong email or password.", "ar": "البريد الإلكتروني أو كلمة المرور غير صحيحة.", "de": "E-Mail oder Passwort ist falsch.", "es": "Correo electrónico o contraseña incorrectos.", "fr": "E-mail ou mot de passe incorrect.", "it": "Email o password errata.", "pt": "E-mail ou palavra-passe incorretos.", "ru": "Неверный адрес эл. почты или пароль.", "tr": "E-posta veya şifre yanlış."},
    "authErrorEmailUnverified": {"en": "Confirm your email first with the link we sent you.", "ar": "أكّد بريدك الإلكتروني أولاً عبر الرابط الذي أرسلناه إليك.", "de": "Bestätige zuerst deine E-Mail über den Link, den wir dir geschickt haben.", "es": "Confirma primero tu correo con el enlace que te enviamos.", "fr": "Confirme d'abord ton e-mail avec le lien que nous t'avons envoyé.", "it": "Conferma prima la tua email con il link che ti abbiamo inviato.", "pt": "Confirma primeiro o teu e-mail com a ligação que te enviámos.", "ru": "Сначала подтвердите адрес по ссылке из нашего письма.", "tr": "Önce gönderdiğimiz bağlantıyla e-postanı onayla."},
    "authErrorEmailTaken": {"en": "An account already exists with this email.", "ar": "يوجد حساب بهذا البريد الإلكتروني بالفعل.", "de": "Mit dieser E-Mail gibt es bereits ein Konto.", "es": "Ya existe una cuenta con este correo.", "fr": "Un compte existe déjà avec cet e-mail.", "it": "Esiste già un account con questa email.", "pt": "Já existe uma conta com este e-mail.", "ru": "Аккаунт с этим адресом уже существует.", "tr": "Bu e-postayla zaten bir hesap var."},
    "authErrorOffline": {"en": "Can't reach TavoroTV. Check your connection and try again.", "ar": "تعذّر الوصول إلى TavoroTV. تحقّق من اتصالك ثم أعد المحاولة.", "de": "TavoroTV ist nicht erreichbar. Prüfe deine Verbindung und versuche es erneut.", "es": "No se puede conectar con TavoroTV. Comprueba tu conexión e inténtalo de nuevo.", "fr": "Impossible de joindre TavoroTV. Vérifie ta connexion et réessaie.", "it": "Impossibile raggiungere TavoroTV. Controlla la connessione e riprova.", "pt": "Não é possível contactar o TavoroTV. Verifica a ligação e tenta novamente.", "ru": "Не удаётся связаться с TavoroTV. Проверьте подключение и повторите попытку.", "tr": "TavoroTV'ye ulaşılamıyor. Bağlantını kontrol edip tekrar dene."},
    "authErrorServer": {"en": "TavoroTV is having trouble right now. Try again in a moment.", "ar": "يواجه TavoroTV مشكلة الآن. أعد المحاولة بعد قليل.", "de": "TavoroTV hat gerade ein Problem. Versuche es gleich noch einmal.", "es": "TavoroTV tiene problemas ahora mismo. Inténtalo de nuevo en un momento.", "fr": "TavoroTV rencontre un problème. Réessaie dans un instant.", "it": "TavoroTV ha un problema in questo momento. Riprova tra poco.", "pt": "O TavoroTV está com problemas neste momento. Tenta novamente daqui a pouco.", "ru": "В TavoroTV сейчас неполадки. Повторите попытку чуть позже.", "tr": "TavoroTV şu anda sorun yaşıyor. Biraz sonra tekrar dene."},
    "authErrorGeneric": {"en": "Sign-in failed. Try again.", "ar": "تعذّر تسجيل الدخول. أعد المحاولة.", "de": "Anmeldung fehlgeschlagen. Versuche es erneut.", "es": "No se pudo iniciar sesión. Inténtalo de nuevo.", "fr": "La connexion a échoué. Réessaie.", "it": "Accesso non riuscito. Riprova.", "pt": "Falha ao iniciar sessão. Tenta novamente.", "ru": "Не удалось войти. Повторите попытку.", "tr": "Giriş başarısız. Tekrar dene."},
    # a playlist the account took but this device could not keep
    "playlistSavedDeviceFailed": {"en": "Saved to your TavoroTV account, but this device could not store it: {error}", "ar": "حُفظت في حساب TavoroTV، لكن هذا الجهاز لم يتمكن من تخزينها: {error}", "de": "In deinem TavoroTV-Konto gespeichert, aber dieses Gerät konnte sie nicht speichern: {error}", "es": "Guardada en tu cuenta TavoroTV, pero este dispositivo no pudo guardarla: {error}", "fr": "Enregistrée dans votre compte TavoroTV, mais cet appareil n'a pas pu la conserver : {error}", "it": "Salvata nel tuo account TavoroTV, ma questo dispositivo non ha potuto memorizzarla: {error}", "pt": "Guardada na sua conta TavoroTV, mas este dispositivo não conseguiu armazená-la: {error}", "ru": "Сохранён в аккаунте TavoroTV, но это устройство не смогло его сохранить: {error}", "tr": "TavoroTV hesabınıza kaydedildi, ancak bu cihaz onu saklayamadı: {error}"},
    # the send-to-TV help dialog's one button
    "sendToTvHelpDismiss": {"en": "Got it", "ar": "حسنًا", "de": "Verstanden", "es": "Entendido", "fr": "Compris", "it": "Ho capito", "pt": "Entendi", "ru": "Понятно", "tr": "Anladım"},
    # the cast session's failures, one per way a cast can end badly
    "castErrorConnectFailed": {"en": "Could not connect to {host}:{port}. Make sure the device is on and on the same network.", "ar": "تعذّر الاتصال بـ {host}:{port}. تأكّد من أن الجهاز قيد التشغيل ومتصل بالشبكة نفسها.", "de": "Verbindung zu {host}:{port} fehlgeschlagen. Stelle sicher, dass das Gerät eingeschaltet und im selben Netzwerk ist.", "es": "No se pudo conectar a {host}:{port}. Asegúrate de que el dispositivo esté encendido y en la misma red.", "fr": "Impossible de se connecter à {host}:{port}. Vérifiez que l'appareil est allumé et sur le même réseau.", "it": "Impossibile connettersi a {host}:{port}. Assicurati che il dispositivo sia acceso e sulla stessa rete.", "pt": "Não foi possível conectar a {host}:{port}. Verifique se o dispositivo está ligado e na mesma rede.", "ru": "Не удалось подключиться к {host}:{port}. Убедитесь, что устройство включено и находится в той же сети.", "tr": "{host}:{port} adresine bağlanılamadı. Cihazın açık ve aynı ağda olduğundan emin ol."},
    "castErrorConnectionLost": {"en": "Cast connection was lost.", "ar": "انقطع اتصال البث.", "de": "Die Cast-Verbindung wurde unterbrochen.", "es": "Se perdió la conexión de Cast.", "fr": "La connexion Cast a été perdue.", "it": "La connessione Cast si è interrotta.", "pt": "A conexão do Cast foi perdida.", "ru": "Соединение трансляции потеряно.", "tr": "Yansıtma bağlantısı koptu."},
    "castErrorSessionEnded": {"en": "The Cast session ended.", "ar": "انتهت جلسة البث.", "de": "Die Cast-Sitzung wurde beendet.", "es": "La sesión de Cast terminó.", "fr": "La session Cast est terminée.", "it": "La sessione Cast è terminata.", "pt": "A sessão do Cast terminou.", "ru": "Сеанс трансляции завершён.", "tr": "Yansıtma oturumu sona erdi."},
    "castErrorStopped": {"en": "The cast was stopped.", "ar": "تم إيقاف البث.", "de": "Das Casting wurde gestoppt.", "es": "Se detuvo la transmisión.", "fr": "La diffusion a été arrêtée.", "it": "La trasmissione è stata interrotta.", "pt": "A transmissão foi interrompida.", "ru": "Трансляция остановлена.", "tr": "Yansıtma durduruldu."},
    "castErrorNeedsFfmpeg": {"en": "Cast audio needs FFmpeg on this PC. Install FFmpeg or place ffmpeg.exe next to the app, then cast again.", "ar": "يحتاج صوت البث إلى FFmpeg على هذا الكمبيوتر. ثبّت FFmpeg أو ضع ffmpeg.exe بجانب التطبيق، ثم أعد البث.", "de": "Für Cast-Audio wird FFmpeg auf diesem PC benötigt. Installiere FFmpeg oder lege ffmpeg.exe neben die App und caste dann erneut.", "es": "El audio para Cast necesita FFmpeg en este PC. Instala FFmpeg o coloca ffmpeg.exe junto a la aplicación y vuelve a transmitir.", "fr": "L'audio Cast nécessite FFmpeg sur ce PC. Installez FFmpeg ou placez ffmpeg.exe à côté de l'application, puis relancez la diffusion.", "it": "L'audio per Cast richiede FFmpeg su questo PC. Installa FFmpeg o metti ffmpeg.exe accanto all'app, poi trasmetti di nuovo.", "pt": "O áudio do Cast precisa do FFmpeg neste PC. Instale o FFmpeg ou coloque o ffmpeg.exe ao lado do app e transmita novamente.", "ru": "Для звука при трансляции нужен FFmpeg на этом компьютере. Установите FFmpeg или поместите ffmpeg.exe рядом с приложением, затем начните трансляцию снова.", "tr": "Yansıtma sesi için bu bilgisayarda FFmpeg gerekli. FFmpeg'i yükle ya da ffmpeg.exe'yi uygulamanın yanına koy, sonra yeniden yansıt."},
    "castErrorNoDevice": {"en": "No Cast device connected.", "ar": "لا يوجد جهاز بث متصل.", "de": "Kein Cast-Gerät verbunden.", "es": "No hay ningún dispositivo Cast conectado.", "fr": "Aucun appareil Cast connecté.", "it": "Nessun dispositivo Cast connesso.", "pt": "Nenhum dispositivo Cast conectado.", "ru": "Нет подключённого устройства Cast.", "tr": "Bağlı bir Cast cihazı yok."},
    "castErrorReceiverNotStarted": {"en": "Could not start the Cast receiver on the device.", "ar": "تعذّر تشغيل مستقبل البث على الجهاز.", "de": "Der Cast-Empfänger konnte auf dem Gerät nicht gestartet werden.", "es": "No se pudo iniciar el receptor de Cast en el dispositivo.", "fr": "Impossible de démarrer le récepteur Cast sur l'appareil.", "it": "Impossibile avviare il ricevitore Cast sul dispositivo.", "pt": "Não foi possível iniciar o receptor do Cast no dispositivo.", "ru": "Не удалось запустить приёмник Cast на устройстве.", "tr": "Cihazda Cast alıcısı başlatılamadı."},
    "castErrorNoResponse": {"en": "Chromecast did not respond. The stream URL may be unreachable from your TV (check HTTPS, CORS, or the network).", "ar": "لم يستجب Chromecast. قد يتعذّر على التلفزيون الوصول إلى رابط البث (تحقّق من HTTPS أو CORS أو الشبكة).", "de": "Chromecast hat nicht geantwortet. Die Stream-Adresse ist für deinen Fernseher eventuell nicht erreichbar (prüfe HTTPS, CORS oder das Netzwerk).", "es": "Chromecast no respondió. Puede que tu TV no pueda acceder a la URL de la transmisión (revisa HTTPS, CORS o la red).", "fr": "Chromecast n'a pas répondu. L'adresse du flux est peut-être inaccessible depuis votre téléviseur (vérifiez HTTPS, CORS ou le réseau).", "it": "Chromecast non ha risposto. L'indirizzo dello stream potrebbe non essere raggiungibile dalla TV (controlla HTTPS, CORS o la rete).", "pt": "O Chromecast não respondeu. A URL da transmissão pode estar inacessível para a sua TV (verifique HTTPS, CORS ou a rede).", "ru": "Chromecast не ответил. Возможно, адрес потока недоступен для телевизора (проверьте HTTPS, CORS или сеть).", "tr": "Chromecast yanıt vermedi. Yayın adresine TV'nden erişilemiyor olabilir (HTTPS, CORS veya ağı kontrol et)."},
    "castErrorRejected": {"en": "Chromecast rejected the media: {reason}. The format or URL may not be supported.", "ar": "رفض Chromecast الوسائط: {reason}. قد لا يكون التنسيق أو الرابط مدعومًا.", "de": "Chromecast hat die Medien abgelehnt: {reason}. Das Format oder die Adresse wird möglicherweise nicht unterstützt.", "es": "Chromecast rechazó el contenido: {reason}. Puede que el formato o la URL no sean compatibles.", "fr": "Chromecast a refusé le média : {reason}. Le format ou l'adresse n'est peut-être pas pris en charge.", "it": "Chromecast ha rifiutato il contenuto: {reason}. Il formato o l'indirizzo potrebbero non essere supportati.", "pt": "O Chromecast recusou a mídia: {reason}. O formato ou a URL podem não ser compatíveis.", "ru": "Chromecast отклонил медиафайл: {reason}. Возможно, формат или адрес не поддерживается.", "tr": "Chromecast medyayı reddetti: {reason}. Biçim veya adres desteklenmiyor olabilir."},
    "castErrorPlayback": {"en": "Cast playback error: the stream is unreachable or in a format not supported by Chromecast (check CORS, HTTPS, and codecs).", "ar": "خطأ في التشغيل عبر البث: تعذّر الوصول إلى البث أو أن تنسيقه غير مدعوم في Chromecast (تحقّق من CORS وHTTPS والترميزات).", "de": "Fehler bei der Cast-Wiedergabe: Der Stream ist nicht erreichbar oder hat ein Format, das Chromecast nicht unterstützt (prüfe CORS, HTTPS und Codecs).", "es": "Error de reproducción en Cast: no se puede acceder a la transmisión o su formato no es compatible con Chromecast (revisa CORS, HTTPS y códecs).", "fr": "Erreur de lecture Cast : le flux est inaccessible ou dans un format que Chromecast ne prend pas en charge (vérifiez CORS, HTTPS et les codecs).", "it": "Errore di riproduzione Cast: lo stream non è raggiungibile o ha un formato non supportato da Chromecast (controlla CORS, HTTPS e codec).", "pt": "Erro na reprodução do Cast: a transmissão está inacessível ou em um formato não compatível com o Chromecast (verifique CORS, HTTPS e codecs).", "ru": "Ошибка воспроизведения при трансляции: поток недоступен или его формат не поддерживается Chromecast (проверьте CORS, HTTPS и кодеки).", "tr": "Yansıtarak oynatma hatası: yayına erişilemiyor ya da biçimi Chromecast tarafından desteklenmiyor (CORS, HTTPS ve codec'leri kontrol et)."},
    "castErrorCancelled": {"en": "Cast playback was cancelled.", "ar": "أُلغي التشغيل عبر البث.", "de": "Die Cast-Wiedergabe wurde abgebrochen.", "es": "Se canceló la reproducción en Cast.", "fr": "La lecture Cast a été annulée.", "it": "Riproduzione Cast annullata.", "pt": "A reprodução no Cast foi cancelada.", "ru": "Воспроизведение при трансляции отменено.", "tr": "Yansıtarak oynatma iptal edildi."},
    "castErrorFinished": {"en": "Cast playback finished.", "ar": "انتهى التشغيل عبر البث.", "de": "Die Cast-Wiedergabe ist beendet.", "es": "La reproducción en Cast terminó.", "fr": "La lecture Cast est terminée.", "it": "Riproduzione Cast terminata.", "pt": "A reprodução no Cast terminou.", "ru": "Воспроизведение при трансляции завершено.", "tr": "Yansıtarak oynatma bitti."},
    "castErrorStoppedReason": {"en": "Cast playback stopped ({reason}).", "ar": "توقّف التشغيل عبر البث ({reason}).", "de": "Die Cast-Wiedergabe wurde gestoppt ({reason}).", "es": "La reproducción en Cast se detuvo ({reason}).", "fr": "La lecture Cast s'est arrêtée ({reason}).", "it": "Riproduzione Cast interrotta ({reason}).", "pt": "A reprodução no Cast parou ({reason}).", "ru": "Воспроизведение при трансляции остановлено ({reason}).", "tr": "Yansıtarak oynatma durdu ({reason})."},
    "castErrorGeneric": {"en": "Cast playback failed.", "ar": "فشل التشغيل عبر البث.", "de": "Die Cast-Wiedergabe ist fehlgeschlagen.", "es": "La reproducción en Cast falló.", "fr": "La lecture Cast a échoué.", "it": "Riproduzione Cast non riuscita.", "pt": "A reprodução no Cast falhou.", "ru": "Ошибка воспроизведения при трансляции.", "tr": "Yansıtarak oynatma başarısız oldu."},
    "castErrorFailed": {"en": "Cast failed.", "ar": "فشل البث.", "de": "Casting fehlgeschlagen.", "es": "La transmisión falló.", "fr": "La diffusion a échoué.", "it": "Trasmissione non riuscita.", "pt": "A transmissão falhou.", "ru": "Не удалось начать трансляцию.", "tr": "Yansıtma başarısız oldu."},
    "castErrorUnavailable": {"en": "Casting is not available.", "ar": "البث غير متاح.", "de": "Casting ist nicht verfügbar.", "es": "La transmisión no está disponible.", "fr": "La diffusion n'est pas disponible.", "it": "La trasmissione non è disponibile.", "pt": "A transmissão não está disponível.", "ru": "Трансляция недоступна.", "tr": "Yansıtma kullanılamıyor."},
    "castErrorAirPlayUnavailable": {"en": "AirPlay is not available on this device.", "ar": "AirPlay غير متاح على هذا الجهاز.", "de": "AirPlay ist auf diesem Gerät nicht verfügbar.", "es": "AirPlay no está disponible en este dispositivo.", "fr": "AirPlay n'est pas disponible sur cet appareil.", "it": "AirPlay non è disponibile su questo dispositivo.", "pt": "O AirPlay não está disponível neste dispositivo.", "ru": "AirPlay недоступен на этом устройстве.", "tr": "AirPlay bu cihazda kullanılamıyor."},
}

# Keys whose English text every language shows (each language named in its own language).
SAME_AS_ENGLISH = ["appLanguageArabic", "appLanguageEnglish", "appLanguageFrench", "appLanguageGerman",
                   "appLanguageItalian", "appLanguagePortuguese", "appLanguageRussian", "appLanguageSpanish",
                   "appLanguageTurkish"]

# Rows that fix only part of a text: kept beside the texts for the translator.
_NOTES = [
    ("iptvSubscriptionExpirationWarning", {
        "de": "one form of {duration}: \"1 Tag\"", "es": "one form of {duration}: \"1 día\"",
        "fr": "one form of {duration}: \"1 jour\"; zero form equal to other",
        "it": "one form of {duration}: \"1 giorno\"", "pt": "one form of {duration}: \"1 dia\"; zero form equal to other",
        "tr": "one form of {duration}: \"1 gün\""}),
    ("hiddenCategoriesAdultHidden", {**{l: "one and other only; the one form is a fixed text for one category"
                                        for l in ["de", "es", "it", "tr"]},
                                     **{l: "one and other only; the one form is a fixed text for one category; "
                                           "zero form equal to other" for l in ["fr", "pt"]}}),
    ("hiddenCategoriesApplyDone", {**{l: "one and other only; the one form is a fixed text for one profile"
                                      for l in ["de", "es", "it", "tr"]},
                                   **{l: "one and other only; the one form is a fixed text for one profile; "
                                         "zero form equal to other" for l in ["fr", "pt"]}}),
    ("sendToTvConfirmMessage", {
        "de": "the name between \"„\" and \"“\"", "es": "the name between \"«\" and \"»\"",
        "ar": "the name between \"«\" and \"»\"", "ru": "the name between \"«\" and \"»\"",
        "fr": "the name between \"« \" and \" »\"", "it": "the name between \"“\" and \"”\"",
        "pt": "the name between \"“\" and \"”\"", "tr": "the name between \"“\" and \"”\""}),
    ("castLocalNetworkDeniedMessage", {l: "names the product as TavoroTV and the system settings path in this language"
                                       for l in ALL8}),
    ("downloadStartedFreeSpace", {"fr": "unit \" Go\"", "ru": "unit \" ГБ\"", "ar": "unit \" جيجابايت\"",
                                  "de": "unit \" GB\"", "es": "unit \" GB\"", "it": "unit \" GB\"",
                                  "pt": "unit \" GB\"", "tr": "unit \" GB\""}),
    ("downloadStartedOnVolume", {"fr": "unit \" Go\"", "ru": "unit \" ГБ\"", "ar": "unit \" جيجابايت\"",
                                 "de": "unit \" GB\"", "es": "unit \" GB\"", "it": "unit \" GB\"",
                                 "pt": "unit \" GB\"", "tr": "unit \" GB\""}),
    ("offlineDownloadsFolderSubtitle", {l: "keeps the example \"OneDrive\"" for l in ALL8}),
    ("downloadFailedFat32", {l: "keeps \"FAT32\" and \"exFAT\" untranslated" for l in ALL8}),
    ("sportsReminderPermissionOff", {**{l: "names the product, TavoroTV, unchanged" for l in ALL8},
                                     "pt": "names the product, TavoroTV, unchanged; writes \"a TavoroTV\""}),
    ("twelveHourClockTitle", {**{l: "halves of the day written \"AM/PM\"" for l in ALL8},
                              "tr": "halves of the day written \"ÖÖ/ÖS\"", "ar": "halves of the day written \"ص/م\""}),
    ("authEmailHint", {**{l: "a sample address in this language's own words, reserved example domain"
                          for l in ALL8}, "ar": "the English sample address"}),
    ("serverStatusOnlineLatency", {**{l: "ends with \" ms)\"" for l in ALL8},
                                   "ru": "ends with \" мс)\"", "ar": "ends with \" مللي ثانية)\""}),
    ("serverStatusSlowLatency", {**{l: "ends with \" ms)\"" for l in ALL8},
                                 "ru": "ends with \" мс)\"", "ar": "ends with \" مللي ثانية)\""}),
    ("playlistRefreshRateLimitedResuming", {**{l: "ends with \" s\"" for l in ALL8},
                                            "ru": "ends with \" с\"", "ar": "ends with \" ث\"",
                                            "tr": "\" sn\" after the number, the sentence continues"}),
    ("playlistRefreshRateLimitedResumingShort", {**{l: "ends with \" s\"" for l in ALL8},
                                                 "ru": "ends with \" с\"", "ar": "ends with \" ث\"",
                                                 "tr": "{seconds} \" sn içinde devam\""}),
    ("appUpdateAvailableDetail", {"tr": "begins with the version"}),
    ("copied", {"ar": "fixed words before {item}", "ru": "{item} and its words joined with \": \""}),
    ("couldNotOpenProfile", {"de": "begins with the profile's name", "tr": "begins with the profile's name",
                             "ru": "the word for profile before the name"}),
    ("tavoroAccountSyncActiveForProfile", {"tr": "begins \"Eşitleme \" and continues after the name with \" için etkin.\""}),
    ("favoriteFolderDeleteConfirm", {"de": "the name between „ and “", "fr": "the name between « and » with a space inside each",
                                     "es": "the name between « and »", "ar": "the name between « and »",
                                     "ru": "the name between « and »", "it": "straight double quotation marks",
                                     "pt": "straight double quotation marks", "tr": "straight double quotation marks"}),
    ("favoriteFolderMoved", {"ru": "{channel} and {folder} between « and »", "de": "ends with \" abgelegt\""}),
    ("favoriteFolderMovedToRoot", {"ru": "{channel} between « and »"}),
    ("favoriteFolderPickMessage", {"ru": "{channel} between « and »"}),
    ("profilesLimitReached", {l: "states the number 5, prints no argument" for l in ALL8}),
    ("popularGenre", {"ar": "{genre} \" شائع\"", **{l: "ends with {genre}" for l in ["de", "es", "fr", "it", "pt", "ru", "tr"]}}),
    ("becauseYouWatched", {"tr": "begins with {title}", "ru": "the value between « and »"}),
    ("platformsBannerFireTvCode", {l: "keeps \"Downloader\" in Latin letters and the same code" for l in ALL8}),
    ("aiSearchExample3", {**{l: "keeps the English example's actor" for l in ALL8},
                          "es": "names a Spanish film director", "fr": "names a French actor"}),
    ("supportReportSentMessage", {"ru": "opens with \"Номер: \""}),
]

LANGUAGE_NOTES = {}
for _key, _per_lang in _NOTES:
    for _lang, _text in _per_lang.items():
        LANGUAGE_NOTES.setdefault(_lang, {})[_key] = _text
