import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { EditableNumber } from '../src/controls/EditableNumber';
import { Stepper } from '../src/controls/Stepper';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { OnCallRequiredStepper } from '../src/pages/bell/OnCallRequiredStepper';
import { deferred } from './fakeTransport';

const noTooltip = () => ({ onMouseEnter: () => {}, onMouseMove: () => {}, onMouseLeave: () => {} });

function withLanguage(node: React.ReactNode) {
  localStorage.setItem('tessaryn.language', 'en');
  return <I18nProvider>{node}</I18nProvider>;
}

describe('the on-call stepper of a slot', () => {
  it('sends one command per click counting from the working value', () => {
    const sent: number[] = [];
    render(withLanguage(<OnCallRequiredStepper value={1} bind={noTooltip} onChange={(n) => (sent.push(n), new Promise(() => {}))} />));
    const more = screen.getByRole('button', { name: 'More on-call teachers' });
    for (let i = 0; i < 3; i++) fireEvent.click(more);
    expect(sent).toEqual([2, 3, 4]);
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('4');
  });

  it('shows the stored value again after a failed command and disables "−" at 0', async () => {
    const reply = deferred<boolean>();
    render(withLanguage(<OnCallRequiredStepper value={0} bind={noTooltip} onChange={() => reply.promise} />));
    const fewer = screen.getByRole('button', { name: 'Fewer on-call teachers' }) as HTMLButtonElement;
    expect(fewer.disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'More on-call teachers' }));
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('1');
    await act(async () => reply.resolve(false));
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('0');
  });
});

describe('the shared stepper', () => {
  it('puts the stored value back in the field when the change fails', async () => {
    const reply = deferred<boolean>();
    function Host() {
      const [value] = useState(2);
      return <Stepper value={value} ariaLabel="count" onChange={() => reply.promise} />;
    }
    render(withLanguage(<Host />));
    const field = screen.getByLabelText('count') as HTMLInputElement;
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: 'ArrowUp' });
    expect(field.value).toBe('3');
    await act(async () => reply.resolve(false));
    expect(field.value).toBe('2');
  });
});

describe('the shared stepper as typed into', () => {
  it.each([
    ['a whole number, sent once on Enter', '7', [7], '7'],
    ['a fraction, sent as nothing', '1.5', [], '2'],
    ['an exponent, sent as nothing', '1e3', [], '2'],
    ['a number below the least, sent as the least', '-4', [0], '0'],
    ['a number beyond any count, sent as nothing', '99999999999', [], '2'],
  ])('%s', (_name, typed, expected, shown) => {
    const sent: number[] = [];
    function Host() {
      const [value, setValue] = useState(2);
      return <Stepper value={value} min={0} ariaLabel="count" onChange={(n) => void (sent.push(n), setValue(n))} />;
    }
    render(withLanguage(<Host />));
    const field = screen.getByLabelText('count') as HTMLInputElement;
    field.focus();
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(sent).toEqual(expected);
    expect(field.value).toBe(shown);
  });
});

describe('the inline number field', () => {
  it.each([
    ['1e3', 'Enter a whole number of at least 1'],
    ['2.5', 'Enter a whole number of at least 1'],
    ['0', 'Enter a whole number of at least 1'],
    ['99999999999', 'Enter a whole number of at least 1'],
  ])('keeps %j unsaved and says why', async (typed, says) => {
    const saved: number[] = [];
    render(withLanguage(<EditableNumber value={24} onSave={async (n) => void saved.push(n)} />));
    fireEvent.click(screen.getByRole('button'));
    const field = screen.getByRole('spinbutton') as HTMLInputElement;
    fireEvent.change(field, { target: { value: typed } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(saved).toEqual([]);
    expect(field.getAttribute('aria-invalid')).toBe('true');
    expect(field.title).toBe(says);
    expect(field.value).toBe(typed);
  });

  it('saves a whole number in range, and says the range when there is a greatest', async () => {
    const saved: number[] = [];
    render(withLanguage(<EditableNumber value={24} max={100} onSave={async (n) => void saved.push(n)} />));
    fireEvent.click(screen.getByRole('button'));
    let field = screen.getByRole('spinbutton') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '101' } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(field.title).toBe('Enter a whole number from 1 to 100');
    fireEvent.change(field, { target: { value: '30' } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(saved).toEqual([30]);
  });
});
