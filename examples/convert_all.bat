@echo off
rem Converts many recordings with the same options in one call of
rem chansep.exe: the recordings dropped on this file, or else those in the
rem current folder that FILES lists. Each recording's channel files,
rem parameter file and log (what chansep says of it) go beside it and take
rem its name without the extension (run 1.txt gives run 1.1, run 1.2, ...,
rem run 1.par and run 1.log). chansep reports each recording in a line
rem (converted, with warnings, with errors, failed) and counts them.
rem
rem Put this file beside chansep.exe (or chansep.exe on the PATH) and change
rem the two lines below to suit:
rem   FILES    the recordings, * and ? allowed; names with spaces in double
rem            quotes: set FILES="run 1.txt" run2.txt
rem   OPTIONS  the answers and the layout, as on chansep's command line
rem            (chansep.exe --help lists them): here 3 channels, means
rem            removed, 2 header lines. Without layout options chansep
rem            finds each recording's layout (chansep.exe --inspect FILE
rem            shows what it finds); a file in which it finds none is
rem            reported as failed and left alone.
rem Then drop recordings on this file, or open a console in the folder of
rem the recordings and type the path of this file. Names with & or ^ are
rem better dropped on a shortcut to chansep.exe (README.txt shows how):
rem cmd cannot pass them to a batch file unquoted.
setlocal EnableExtensions
rem The lines below are read in UTF-8 (save this file as UTF-8), so that
rem names in any language on them arrive whole; the console's code page is
rem put back at the end.
for /f "tokens=2 delims=:" %%c in ('chcp') do set "CODE_PAGE=%%c"
chcp 65001 >nul
set FILES=*.txt
set OPTIONS=--channels=3 --remove-means --header-lines=2

set "CHANSEP=%~dp0chansep.exe"
if not exist "%CHANSEP%" set "CHANSEP="
if not defined CHANSEP for %%p in (chansep.exe) do set "CHANSEP=%%~$PATH:p"
if defined CHANSEP goto found
echo chansep.exe is neither beside this batch file nor on the PATH:
echo copy it into %~dp0
goto finish
:found

rem --batch asks nothing, also of a single file; several imply it.
if "%~1"=="" goto listed
"%CHANSEP%" --no-wait --batch %OPTIONS% -- %*
goto finish
:listed
"%CHANSEP%" --no-wait --batch %OPTIONS% -- %FILES%

:finish
if defined CODE_PAGE chcp %CODE_PAGE% >nul
rem Started by a double-click or a drop, the window closes at the end: keep
rem it open until the report is read.
set "LAUNCH=%cmdcmdline%"
if not defined LAUNCH goto done
set "LAUNCH=%LAUNCH:"=%"
call set "REST=%%LAUNCH:%~f0=%%"
if not "%REST%"=="%LAUNCH%" pause
:done
endlocal
