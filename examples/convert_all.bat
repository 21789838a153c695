@echo off
rem Converts many recordings with the same answers, one after another,
rem without a key press between them: the recordings dropped on this file,
rem or else those in the current folder that FILES lists. Each recording's
rem channel files and parameter file go beside it and take its name without
rem the extension (run 1.txt gives run 1.1, run 1.2, ... and run 1.par);
rem what chansep says goes into a .log file of that name.
rem
rem Put this file beside chansep.exe (or chansep.exe on the PATH) and change
rem the three lines below to suit:
rem   FILES    the recordings, * and ? allowed; names with spaces in double
rem            quotes: set FILES="run 1.txt" run2.txt
rem   ANSWERS  the answers after the file name and the prefix, as the
rem            dialogue asks them: here 3 channels, no scaling, means
rem            removed, 2 header lines
rem   OPTIONS  how the lines are laid out, as on chansep's command line:
rem            set OPTIONS=--no-index --delimiter=, --time-unit=ms
rem            Left empty, chansep finds each recording's layout, and warns
rem            when ANSWERS differ from it (chansep.exe --inspect FILE shows
rem            what it finds).
rem Then drop recordings on this file, or open a console in the folder of
rem the recordings and type the path of this file.
setlocal EnableExtensions
set FILES=*.txt
set ANSWERS=3 2 1 2
set OPTIONS=

set "CHANSEP=%~dp0chansep.exe"
if not exist "%CHANSEP%" set "CHANSEP="
if not defined CHANSEP for %%p in (chansep.exe) do set "CHANSEP=%%~$PATH:p"
if defined CHANSEP goto found
echo chansep.exe is neither beside this batch file nor on the PATH:
echo copy it into %~dp0
goto finish
:found

rem The answers go to chansep through a pipe: in UTF-8, names in any
rem language arrive whole. The console's code page is put back at the end.
for /f "tokens=2 delims=:" %%c in ('chcp') do set "CODE_PAGE=%%c"
chcp 65001 >nul

set CONVERTED=0
set WARNED=0
set ERRORS=0
set FAILED=0
if not "%~1"=="" goto dropped
for %%f in (%FILES%) do call :convert "%%~f"
goto summary
:dropped
for %%f in (%*) do call :convert "%%~f"
:summary
echo.
echo %CONVERTED% converted, %WARNED% with warnings, %ERRORS% with errors, %FAILED% failed.
if defined CODE_PAGE chcp %CODE_PAGE% >nul

:finish
rem Started by a double-click or a drop, the window closes at the end: keep
rem it open until the summary is read.
set "LAUNCH=%cmdcmdline%"
if not defined LAUNCH goto done
set "LAUNCH=%LAUNCH:"=%"
call set "REST=%%LAUNCH:%~f0=%%"
if not "%REST%"=="%LAUNCH%" pause
:done
endlocal
goto :eof

rem Converts recording %1, beside it, and reports how it went.
:convert
if /i "%~nx1"=="README.txt" goto :eof
echo "%~n1" %ANSWERS%| "%CHANSEP%" %OPTIONS% "%~1" > "%~dpn1.log"
set STATUS=%ERRORLEVEL%
if "%STATUS%"=="0" goto converted
if "%STATUS%"=="3" goto warned
if "%STATUS%"=="2" goto errors
echo %~nx1: failed, see %~n1.log
set /a FAILED+=1
goto :eof
:converted
echo %~nx1: converted
set /a CONVERTED+=1
goto :eof
:warned
echo %~nx1: converted with warnings, see %~n1.log
set /a WARNED+=1
goto :eof
:errors
echo %~nx1: converted with errors, see %~n1.log
set /a ERRORS+=1
goto :eof
