; SPDX-License-Identifier: MIT
; The setup's own texts; MUI brings the rest. $R0 holds a version or a
; folder where a text names one.

LangString TG_RUNNING ${LANG_DUTCH} "Twin Glimpse is nog geopend. Sluit het spel en klik op Opnieuw; Annuleren stopt de installatie zonder iets te veranderen."
LangString TG_RUNNING ${LANG_ENGLISH} "Twin Glimpse is still open. Close the game and click Retry; Cancel stops the setup without changing anything."
LangString TG_RUNNING ${LANG_GERMAN} "Twin Glimpse ist noch geöffnet. Schließen Sie das Spiel und klicken Sie auf Wiederholen; Abbrechen beendet die Installation, ohne etwas zu ändern."
LangString TG_RUNNING ${LANG_FRENCH} "Twin Glimpse est encore ouvert. Fermez le jeu et cliquez sur Réessayer ; Annuler arrête l'installation sans rien modifier."

LangString TG_UN_RUNNING ${LANG_DUTCH} "Twin Glimpse is nog geopend. Sluit het spel en klik op Opnieuw; Annuleren stopt het verwijderen zonder iets te veranderen."
LangString TG_UN_RUNNING ${LANG_ENGLISH} "Twin Glimpse is still open. Close the game and click Retry; Cancel stops the uninstall without changing anything."
LangString TG_UN_RUNNING ${LANG_GERMAN} "Twin Glimpse ist noch geöffnet. Schließen Sie das Spiel und klicken Sie auf Wiederholen; Abbrechen beendet die Deinstallation, ohne etwas zu ändern."
LangString TG_UN_RUNNING ${LANG_FRENCH} "Twin Glimpse est encore ouvert. Fermez le jeu et cliquez sur Réessayer ; Annuler arrête la désinstallation sans rien modifier."

LangString TG_NEWER_INSTALLED ${LANG_DUTCH} "Twin Glimpse $R0 is geïnstalleerd, een nieuwere versie dan ${VERSION} van deze installatie. Wilt u die vervangen door de oudere versie?"
LangString TG_NEWER_INSTALLED ${LANG_ENGLISH} "Twin Glimpse $R0 is installed, a newer version than this setup's ${VERSION}. Replace it with the older version?"
LangString TG_NEWER_INSTALLED ${LANG_GERMAN} "Twin Glimpse $R0 ist installiert, eine neuere Version als ${VERSION} dieses Setups. Soll sie durch die ältere Version ersetzt werden?"
LangString TG_NEWER_INSTALLED ${LANG_FRENCH} "Twin Glimpse $R0 est installé, une version plus récente que la version ${VERSION} de ce programme d'installation. Le remplacer par la version plus ancienne ?"

LangString TG_REMOVING_OLD ${LANG_DUTCH} "De vorige versie in $OldDir wordt verwijderd; de Top 10 blijft bewaard."
LangString TG_REMOVING_OLD ${LANG_ENGLISH} "Removing the previous version in $OldDir; the Top 10 is kept."
LangString TG_REMOVING_OLD ${LANG_GERMAN} "Die vorige Version in $OldDir wird entfernt; die Top 10 bleibt erhalten."
LangString TG_REMOVING_OLD ${LANG_FRENCH} "Suppression de la version précédente dans $OldDir ; le Top 10 est conservé."

LangString TG_OLD_NOT_REMOVED ${LANG_DUTCH} "Twin Glimpse is geïnstalleerd in $INSTDIR, maar de vorige versie in $OldDir kon niet worden verwijderd."
LangString TG_OLD_NOT_REMOVED ${LANG_ENGLISH} "Twin Glimpse is installed in $INSTDIR, but the previous version in $OldDir could not be removed."
LangString TG_OLD_NOT_REMOVED ${LANG_GERMAN} "Twin Glimpse ist in $INSTDIR installiert, aber die vorige Version in $OldDir konnte nicht entfernt werden."
LangString TG_OLD_NOT_REMOVED ${LANG_FRENCH} "Twin Glimpse est installé dans $INSTDIR, mais la version précédente dans $OldDir n'a pas pu être supprimée."

LangString TG_COPYING ${LANG_DUTCH} "De nieuwe bestanden worden gekopieerd; de geïnstalleerde versie blijft staan tot ze er alle zijn."
LangString TG_COPYING ${LANG_ENGLISH} "Copying the new files; the installed version stays until all of them are there."
LangString TG_COPYING ${LANG_GERMAN} "Die neuen Dateien werden kopiert; die installierte Version bleibt, bis alle da sind."
LangString TG_COPYING ${LANG_FRENCH} "Copie des nouveaux fichiers ; la version installée reste en place jusqu'à ce qu'ils soient tous là."

LangString TG_FOLDER_OF_OTHERS ${LANG_DUTCH} "De map $R0 bevat al bestanden van iets anders. Kies een lege map of de map van Twin Glimpse; er is niets veranderd."
LangString TG_FOLDER_OF_OTHERS ${LANG_ENGLISH} "The folder $R0 already holds files of something else. Choose an empty folder or the folder of Twin Glimpse; nothing was changed."
LangString TG_FOLDER_OF_OTHERS ${LANG_GERMAN} "Der Ordner $R0 enthält bereits Dateien von etwas anderem. Wählen Sie einen leeren Ordner oder den Ordner von Twin Glimpse; es wurde nichts geändert."
LangString TG_FOLDER_OF_OTHERS ${LANG_FRENCH} "Le dossier $R0 contient déjà des fichiers d'autre chose. Choisissez un dossier vide ou celui de Twin Glimpse ; rien n'a été modifié."

LangString TG_NOT_OURS ${LANG_DUTCH} "$R0 is niet door de installatie van Twin Glimpse geplaatst en wordt niet vervangen. Verplaats het bestand en start de installatie opnieuw; er is niets veranderd."
LangString TG_NOT_OURS ${LANG_ENGLISH} "$R0 was not put there by the setup of Twin Glimpse and is not replaced. Move the file away and run the setup again; nothing was changed."
LangString TG_NOT_OURS ${LANG_GERMAN} "$R0 stammt nicht vom Setup von Twin Glimpse und wird nicht ersetzt. Verschieben Sie die Datei und starten Sie das Setup erneut; es wurde nichts geändert."
LangString TG_NOT_OURS ${LANG_FRENCH} "$R0 n'a pas été placé par l'installation de Twin Glimpse et n'est pas remplacé. Déplacez le fichier et relancez l'installation ; rien n'a été modifié."

LangString TG_NOT_REPLACED ${LANG_DUTCH} "$R0 kon niet worden geschreven of vervangen (geopend in een ander programma, alleen-lezen of een volle schijf). De geïnstalleerde versie is ongewijzigd."
LangString TG_NOT_REPLACED ${LANG_ENGLISH} "$R0 could not be written or replaced (open in another program, read-only, or a full disk). The installed version is unchanged."
LangString TG_NOT_REPLACED ${LANG_GERMAN} "$R0 konnte nicht geschrieben oder ersetzt werden (in einem anderen Programm geöffnet, schreibgeschützt oder ein voller Datenträger). Die installierte Version ist unverändert."
LangString TG_NOT_REPLACED ${LANG_FRENCH} "$R0 n'a pas pu être écrit ou remplacé (ouvert dans un autre programme, en lecture seule ou disque plein). La version installée est inchangée."

LangString TG_DESKTOP_SHORTCUT ${LANG_DUTCH} "Snelkoppeling op het bureaublad"
LangString TG_DESKTOP_SHORTCUT ${LANG_ENGLISH} "Desktop shortcut"
LangString TG_DESKTOP_SHORTCUT ${LANG_GERMAN} "Verknüpfung auf dem Desktop"
LangString TG_DESKTOP_SHORTCUT ${LANG_FRENCH} "Raccourci sur le Bureau"
