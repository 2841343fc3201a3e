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

LangString TG_REMOVING_OLD ${LANG_DUTCH} "De vorige versie wordt verwijderd; de Top 10 blijft bewaard."
LangString TG_REMOVING_OLD ${LANG_ENGLISH} "Removing the previous version; the Top 10 is kept."
LangString TG_REMOVING_OLD ${LANG_GERMAN} "Die vorige Version wird entfernt; die Top 10 bleibt erhalten."
LangString TG_REMOVING_OLD ${LANG_FRENCH} "Suppression de la version précédente ; le Top 10 est conservé."

LangString TG_OLD_NOT_REMOVED ${LANG_DUTCH} "De geïnstalleerde versie in $OldDir kon niet worden verwijderd. Er is niets veranderd."
LangString TG_OLD_NOT_REMOVED ${LANG_ENGLISH} "The installed version in $OldDir could not be removed. Nothing was changed."
LangString TG_OLD_NOT_REMOVED ${LANG_GERMAN} "Die installierte Version in $OldDir konnte nicht entfernt werden. Es wurde nichts geändert."
LangString TG_OLD_NOT_REMOVED ${LANG_FRENCH} "La version installée dans $OldDir n'a pas pu être supprimée. Rien n'a été modifié."

LangString TG_DESKTOP_SHORTCUT ${LANG_DUTCH} "Snelkoppeling op het bureaublad"
LangString TG_DESKTOP_SHORTCUT ${LANG_ENGLISH} "Desktop shortcut"
LangString TG_DESKTOP_SHORTCUT ${LANG_GERMAN} "Verknüpfung auf dem Desktop"
LangString TG_DESKTOP_SHORTCUT ${LANG_FRENCH} "Raccourci sur le Bureau"
